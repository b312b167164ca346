// Compiles the precompiled header every test program shares (see otopark_test in CMakeLists.txt).
