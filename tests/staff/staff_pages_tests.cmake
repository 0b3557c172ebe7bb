# Tests of the staff pages' logic; included from this folder's CMakeLists.txt.
sorvanta_add_gtest(NAME staff_pages_tests
  SOURCES
    login_controller_test.cc
    permissions_test.cc
    staff_controller_test.cc
  LIBS sorvanta_staff_pages Qt6::Test)
