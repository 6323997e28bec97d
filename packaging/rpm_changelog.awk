# Turns the Debian changelog into the .rpm's, entry by entry: "* Tue Dec 22 2026 NAME <ADDRESS> -
# VERSION", then each item as "- text" with its following lines indented.
/^[^ ]/ {
    version = $2
    gsub(/[()]/, "", version)
    count = 0
    next
}
/^  \* / { items[++count] = "- " substr($0, 5); next }
/^    / { items[++count] = "  " substr($0, 5); next }
/^ -- / {
    line = substr($0, 5)
    split_at = index(line, ">  ")
    maintainer = substr(line, 1, split_at)
    split(substr(line, split_at + 3), date, /[ ,]+/)
    if (printed) print ""
    printf "* %s %s %s %s %s - %s\n", date[1], date[3], date[2], date[4], maintainer, version
    for (i = 1; i <= count; i++) print items[i]
    printed = 1
}
