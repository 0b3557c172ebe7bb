# The LAN setup page's controller and the search for servers (loopback
# only). Included from this folder's CMakeLists.txt.
sorvanta_add_gtest(
  SOURCES
    lan_setup_controller_test.cc
  LIBS sorvanta_lan_setup Qt6::Test)

if(SORVANTA_WITH_UI)
  include(setup_journey_tests.cmake)
endif()
