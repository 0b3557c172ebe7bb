# Small helpers shared by every folder's CMakeLists.txt.

# sorvanta_add_subdirs(dir...): adds each folder that has a CMakeLists.txt.
function(sorvanta_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# sorvanta_warnings(target): our warning flags on one target.
function(sorvanta_warnings target)
  target_compile_options(${target} PRIVATE ${SORVANTA_WARNINGS})
endfunction()

# sorvanta_add_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...])
# One GoogleTest program; its tests are listed for CTest when CTest runs.
function(sorvanta_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  sorvanta_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(props)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
  gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# sorvanta_add_fuzzer(NAME name SOURCES ... LIBS ...): a libFuzzer target,
# built only in the fuzzing build (clang, SORVANTA_FUZZ=ON).
function(sorvanta_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT SORVANTA_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY SORVANTA_FUZZERS ${F_NAME})
endfunction()
