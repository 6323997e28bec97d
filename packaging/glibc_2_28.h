// Included into every file of the packaged build, which runs on glibc 2.28 and later. The libm
// it is built against gives pow a newer symbol version (2.29, the same function without the old
// error handling, which the program never looks at); the version every glibc has computes the
// same results.
__asm__(".symver pow,pow@GLIBC_2.2.5");
