# Turns the 48-pixel map of the packages' icon into a C++ array of colour indices, 16 for a
# transparent pixel, so that the window shows the same locomotive as the menu entry.
file(STRINGS "${input}" rows)
list(LENGTH rows size)
set(array "")
foreach(row IN LISTS rows)
    string(LENGTH "${row}" width)
    if(NOT width EQUAL size OR NOT row MATCHES "^[.0-9a-f]*$")
        message(FATAL_ERROR "${input} is not a square map of '.' and colour digits")
    endif()
    string(REGEX REPLACE "([0-9a-f])" "0x\\1," row "${row}")
    string(REPLACE "." "16," row "${row}")
    string(APPEND array "${row}\n")
endforeach()
file(WRITE "${output}"
    "extern const int window_icon_size = ${size};\n"
    "extern const unsigned char window_icon_map[] = {\n${array}};\n")
