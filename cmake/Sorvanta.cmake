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

# sorvanta_test_program(<var> [LABELS ...]): the name of the calling test
# folder's program for tests with those labels: the folder's path under
# tests/ with "_" for "/", then the labels, then "_tests" (tests/pos:
# pos_tests; tests/app with LABELS ui: app_ui_tests).
function(sorvanta_test_program var)
  cmake_parse_arguments(P "" "" "LABELS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "${folder}")
  foreach(label ${P_LABELS})
    string(APPEND name "_${label}")
  endforeach()
  set(${var} ${name}_tests PARENT_SCOPE)
endfunction()

# sorvanta_add_gtest(SOURCES ... LIBS ... [LABELS ...] [ENV ...]
#                    [DEFINITIONS ...] [DEPENDS ...] [OWN_SUITES ...]
#                    [ALONE pattern...])
# Adds GoogleTest sources to the calling test folder's one program for
# their labels (sorvanta_test_program): every call of a folder with the
# same labels adds to the same program, which is compiled (with a
# precompiled header under SORVANTA_PCH) and linked once, with the LIBS,
# DEFINITIONS (compile definitions) and DEPENDS (targets built first) of
# all its calls. Each
# test is one CTest test in a process of its own, listed when CTest runs,
# with the labels and the ENV of the program's calls (QT_QPA_PLATFORM is
# offscreen); a test must therefore not count on another having run in the
# same process. The tests of OWN_SUITES are left out of that list: the
# caller adds them itself (tests/app/setup_journey_tests.cmake). Tests
# matching an ALONE pattern (a GoogleTest filter such as "Flood*.*") run
# with no other test beside them and carry the label "load": they load the
# machine on purpose and check that a server still answers in time.
function(sorvanta_add_gtest)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV;DEFINITIONS;DEPENDS;OWN_SUITES;ALONE" ${ARGN})
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sorvanta_add_gtest: unknown arguments ${T_UNPARSED_ARGUMENTS}")
  endif()
  sorvanta_test_program(program LABELS ${T_LABELS})
  if(NOT TARGET ${program})
    add_executable(${program})
    sorvanta_warnings(${program})
    target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${program} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${program} PROPERTIES SORVANTA_TEST_LABELS "${T_LABELS}")
    # Listed once the folder's last call has been made.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL sorvanta_list_gtests ${program})")
  endif()
  target_sources(${program} PRIVATE ${T_SOURCES})
  target_link_libraries(${program} PRIVATE ${T_LIBS})
  if(T_DEFINITIONS)
    target_compile_definitions(${program} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_DEPENDS)
    add_dependencies(${program} ${T_DEPENDS})
  endif()
  set_property(TARGET ${program} APPEND PROPERTY SORVANTA_TEST_ENV ${T_ENV})
  set_property(TARGET ${program} APPEND PROPERTY SORVANTA_TEST_OWN_SUITES ${T_OWN_SUITES})
  set_property(TARGET ${program} APPEND PROPERTY SORVANTA_TEST_ALONE ${T_ALONE})
endfunction()

# The CTest listing of one program of sorvanta_add_gtest.
function(sorvanta_list_gtests program)
  get_property(labels TARGET ${program} PROPERTY SORVANTA_TEST_LABELS)
  get_property(env TARGET ${program} PROPERTY SORVANTA_TEST_ENV)
  get_property(own TARGET ${program} PROPERTY SORVANTA_TEST_OWN_SUITES)
  get_property(alone TARGET ${program} PROPERTY SORVANTA_TEST_ALONE)
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${env}")
  if(labels)
    list(APPEND props LABELS "${labels}")
  endif()
  list(TRANSFORM own APPEND ".*")
  set(excluded ${own} ${alone})
  set(filter)
  if(excluded)
    list(JOIN excluded ":" filter)
    set(filter TEST_FILTER "-${filter}")
  endif()
  gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES ${props})
  if(alone)
    # Labelled "load" and run alone: the load they make must not slow the
    # tests beside them, nor theirs.
    list(JOIN alone ":" filter)
    set(alone_labels ${labels} load)
    gtest_discover_tests(${program} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${env}"
                                    LABELS "${alone_labels}" RUN_SERIAL TRUE)
  endif()
endfunction()

# sorvanta_add_fuzzer(NAME name SOURCES ... LIBS ...): a libFuzzer target,
# built only in the fuzzing build (clang, SORVANTA_FUZZ=ON), where the root
# instruments every library; the target `sorvanta_fuzzers` builds them all
# and nothing else.
function(sorvanta_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT SORVANTA_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(NOT TARGET sorvanta_fuzzers)
    add_custom_target(sorvanta_fuzzers)
  endif()
  add_dependencies(sorvanta_fuzzers ${F_NAME})
endfunction()

# Every QML module of the project is written under build/qml/<URI as a path>,
# which is the one import path that qmlcachegen, qmllint and the tests use.
set(QT_QML_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml)

# sorvanta_qml_foreign_types(<target> <logic>...)
# Registers, in the QML module of <target>, the QML types of each LOGIC
# library: a class that carries QML_ELEMENT / QML_NAMED_ELEMENT (with
# QML_UNCREATABLE or QML_SINGLETON) gets a QML_FOREIGN declaration in a
# header generated from the library's metatypes and compiled into <target>,
# so the library itself links no QML engine and is tested without one.
function(sorvanta_qml_foreign_types target)
  foreach(logic ${ARGN})
    get_target_property(metatypes ${logic} INTERFACE_QT_META_TYPES_BUILD_FILE)
    if(NOT metatypes)
      qt6_extract_metatypes(${logic})
      get_target_property(metatypes ${logic} INTERFACE_QT_META_TYPES_BUILD_FILE)
    endif()
    get_target_property(logic_sources ${logic} SOURCES)
    get_target_property(logic_dir ${logic} SOURCE_DIR)
    set(includes "")
    foreach(source ${logic_sources})
      if(source MATCHES "\\.h$")
        get_filename_component(name ${source} NAME)
        file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/src ${logic_dir}/${source})
        list(APPEND includes "${name}=${path}")
      endif()
    endforeach()
    file(RELATIVE_PATH default_dir ${PROJECT_SOURCE_DIR}/src ${logic_dir})
    set(header ${CMAKE_CURRENT_BINARY_DIR}/${logic}_qml_types.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -DMETATYPES=${metatypes} -DOUTPUT=${header}
              "-DINCLUDES=${includes}" -DDEFAULT_DIR=${default_dir} -P ${PROJECT_SOURCE_DIR}/cmake/qml_foreign_types.cmake
      DEPENDS ${metatypes} ${PROJECT_SOURCE_DIR}/cmake/qml_foreign_types.cmake
      COMMENT "QML types of ${logic}"
      VERBATIM)
    target_sources(${target} PRIVATE ${header})
  endforeach()
endfunction()

# sorvanta_qml_module(<target> URI <uri> [LOGIC <libs>...] [QML_FILES ...]
#                     [SOURCES ...] [LIBS ...] [DEPENDS <uris>...])
# One real QML module: the static library <target> (plugin <target>plugin)
# with the QML files (compiled ahead of time; there may be none yet), the
# module's own C++ SOURCES, and the QML types of the LOGIC libraries
# (sorvanta_qml_foreign_types). DEPENDS: further modules whose types the
# module's C++ types name (Sorvanta.Ui's shared lists).
function(sorvanta_qml_module target)
  cmake_parse_arguments(M "" "URI" "LOGIC;QML_FILES;SOURCES;LIBS;DEPENDS" ${ARGN})
  qt_add_library(${target} STATIC ${M_SOURCES})
  sorvanta_warnings(${target})
  target_include_directories(${target}
    PUBLIC ${PROJECT_SOURCE_DIR}/src PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Qml Qt6::Quick ${M_LOGIC} ${M_LIBS})
  sorvanta_qml_foreign_types(${target} ${M_LOGIC})
  # QtQuick brings the value types (color, ...) and the models that the C++
  # types name in their properties, for qmllint and qmlcachegen. Every
  # module but the core's builds on Sorvanta.Core (the base types of
  # controllers and forms).
  set(dependencies QtQuick)
  if(NOT M_URI STREQUAL "Sorvanta.Core")
    list(APPEND dependencies Sorvanta.Core)
  endif()
  list(APPEND dependencies ${M_DEPENDS})
  qt_add_qml_module(${target} URI ${M_URI} VERSION 1.0 DEPENDENCIES ${dependencies}
    QML_FILES ${M_QML_FILES})
endfunction()

# sorvanta_add_feature(NAME <name> [URI <uri>] SOURCES ... [LIBS ...]
#                      [QML_FILES ...] [QML_SOURCES ...] [QML_LOGIC ...]
#                      [QML_LIBS ...] [QML_DEPENDS <uris>...])
# A feature folder, src/<name>/, as two targets:
#   sorvanta_<name>      its logic (controllers, list models, forms) on
#                        Qt Core and the shell core; tested without a window;
#   sorvanta_<name>_qml  its QML module <uri> (built with the UI only, and
#                        only for a feature with a URI): the pages, kept
#                        beside their controllers, and the logic's QML
#                        types; QML_SOURCES are C++ that only QML uses,
#                        QML_LOGIC further libraries whose QML types the
#                        module registers. A feature may have no QML file
#                        yet: its module then holds the logic's types alone.
# The module depends on Sorvanta.Core and Sorvanta.Ui, and on the modules of
# QML_DEPENDS whose QML types its pages place (Sorvanta.Spreadsheets' menus).
#
# The call registers the feature: the composition root (src/app) links
# every registered feature and its QML plugin, imports the plugin, and
# calls `Feature <name>Feature(const AppContext&)`, which the folder
# declares in <name>/<name>_feature.h. Nothing outside the folder names it.
function(sorvanta_add_feature)
  cmake_parse_arguments(F "" "NAME;URI"
    "SOURCES;LIBS;QML_FILES;QML_SOURCES;QML_LOGIC;QML_LIBS;QML_DEPENDS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT F_NAME STREQUAL folder)
    message(FATAL_ERROR "sorvanta_add_feature(NAME ${F_NAME}) in src/${folder}: "
                        "a feature's NAME is its folder's name")
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${F_NAME}_feature.h)
    message(FATAL_ERROR "src/${folder}: a feature declares "
                        "`Feature ${F_NAME}Feature(const AppContext& app)` in ${F_NAME}_feature.h")
  endif()
  set(logic sorvanta_${F_NAME})
  add_library(${logic} STATIC ${F_SOURCES})
  sorvanta_warnings(${logic})
  target_include_directories(${logic} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${logic} PUBLIC Qt6::Core Qt6::QmlIntegration sorvanta_core ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY SORVANTA_FEATURES ${F_NAME})
  if(SORVANTA_WITH_UI AND F_URI)
    sorvanta_qml_module(${logic}_qml URI ${F_URI} LOGIC ${logic} ${F_QML_LOGIC}
      QML_FILES ${F_QML_FILES} SOURCES ${F_QML_SOURCES}
      LIBS sorvanta_core_qml sorvanta_ui ${F_QML_LIBS} DEPENDS Sorvanta.Ui ${F_QML_DEPENDS})
    string(REPLACE "." "_" plugin ${F_URI})
    set_property(GLOBAL APPEND PROPERTY SORVANTA_FEATURE_MODULES ${logic}_qml)
    set_property(GLOBAL APPEND PROPERTY SORVANTA_FEATURE_PLUGINS ${plugin}Plugin)
  endif()
endfunction()

# sorvanta_write_if_changed(<file> <content>): writes the file only when its
# content differs, so that a build with nothing changed compiles nothing.
function(sorvanta_write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

# Precompiled headers, by default for every target: sorvanta_precompile_all()
# runs once the whole tree is declared (at the end of the root's
# CMakeLists.txt) and gives each C++ library and program of ours with at
# least three sources a precompiled header of what its sources mostly
# include: the standard library's common headers, and the headers of Qt,
# QCoro, Qt Test and GoogleTest as far as the target links them. A target
# opts out with the property SORVANTA_NO_PCH; -DSORVANTA_PCH=OFF turns them
# all off.
option(SORVANTA_PCH "Precompiled headers for the project's targets" OFF)

set(SORVANTA_PCH_STD <algorithm> <chrono> <cstdint> <functional> <memory> <optional>
    <stdexcept> <string> <string_view> <vector>)
set(SORVANTA_PCH_Qt6::Core <QtCore/QObject> <QtCore/QString> <QtCore/QDebug> <QtCore/QPointer>
    <QtCore/QTimer>)
set(SORVANTA_PCH_Qt6::QmlIntegration <QtQmlIntegration/qqmlintegration.h>)
set(SORVANTA_PCH_Qt6::Qml <QtQml/QQmlEngine>)
set(SORVANTA_PCH_QCoro6::Core <QCoroTask>)
set(SORVANTA_PCH_Qt6::Test <QtTest/QTest> <QtTest/QSignalSpy>)
set(SORVANTA_PCH_GTest::gtest <gtest/gtest.h>)

# The targets that `target` links, directly or through others, into `out`.
function(sorvanta_link_closure out target)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    set(libs)
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND libs ${interface})
    endif()
    foreach(lib ${libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(NOT lib MATCHES "\\$<")
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Every target declared in `dir` and the folders under it, into `out`.
function(sorvanta_targets_under out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    sorvanta_targets_under(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(sorvanta_precompile_all)
  if(NOT SORVANTA_PCH OR SORVANTA_FUZZ)
    return()
  endif()
  sorvanta_targets_under(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    # Not an object library: CMake 3.25 hands its precompiled header to the
    # linker of the targets that take its objects.
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(opt_out ${target} SORVANTA_NO_PCH)
    get_target_property(existing ${target} PRECOMPILE_HEADERS)
    if(opt_out OR existing)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cc|cpp)$")
    list(FILTER sources EXCLUDE REGEX "(^|/)qrc_[^/]*\\.cpp$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    sorvanta_link_closure(linked ${target})
    set(headers ${SORVANTA_PCH_STD})
    foreach(dependency Qt6::Core Qt6::QmlIntegration Qt6::Qml QCoro6::Core Qt6::Test GTest::gtest)
      if(dependency IN_LIST linked)
        list(APPEND headers ${SORVANTA_PCH_${dependency}})
      endif()
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()

# QML compiled to byte code only, for every QML module of the project. The
# C++ that qmlcachegen otherwise writes for the functions and bindings it
# can type costs about a tenth of a whole build to compile, for pages that
# run as fast from byte code. -DSORVANTA_QML_NATIVE=ON brings it back.
option(SORVANTA_QML_NATIVE "Compile QML functions and bindings to C++" OFF)

function(sorvanta_qml_bytecode_all)
  if(SORVANTA_QML_NATIVE)
    return()
  endif()
  sorvanta_targets_under(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    if(uri)
      set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
  endforeach()
endfunction()
