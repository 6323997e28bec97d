#!/bin/sh
# The packages' strip: besides the symbols, the .comment section, where the static C++ library's
# objects name the compiler that built them and which nothing reads.
exec strip --remove-section=.comment "$@"
