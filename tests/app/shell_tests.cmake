# Tests of the controller lifecycle helpers and the shell; included from
# this folder's CMakeLists.txt.
sorvanta_add_gtest(NAME shell_tests
  SOURCES
    lifecycle_test.cc
    shell_controller_test.cc
    startup_controller_test.cc
  LIBS sorvanta_shell Qt6::Test)
