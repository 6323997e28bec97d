# Reads SDL's headers and prints a symbols file for dpkg-shlibdeps in which each function is dated
# to the SDL version its documentation says it appeared in ("\since This function is available
# since SDL 2.0.5."). Debian's own file dates every function to 2.0.12, the version it was started
# with, which would keep the package off systems with an older SDL that has every function the
# window module calls.
BEGIN { print "libSDL2-2.0.so.0 libsdl2-2.0-0 #MINVER#" }
/\\since This function is available since SDL / {
    since = $0
    sub(/.*since SDL /, "", since)
    sub(/\.$/, "", since)
}
/^extern DECLSPEC .*SDLCALL SDL_[A-Za-z0-9_]* *(\(|$)/ && since != "" {
    name = $0
    sub(/ *(\(.*)?$/, "", name)
    sub(/.* /, "", name)
    sub(/^\*/, "", name)
    print " " name "@Base " since
    since = ""
}
