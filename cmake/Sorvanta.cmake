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

# sorvanta_add_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [ENV ...]
#                    [ALONE pattern...])
# One GoogleTest program; its tests are listed for CTest when CTest runs.
# Tests matching an ALONE pattern (a GoogleTest filter such as "Flood*.*")
# run with nothing else beside them: they load the machine on purpose and
# measure that a server still answers in time.
function(sorvanta_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENV;ALONE" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  sorvanta_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(props)
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
  if(T_ALONE)
    list(JOIN T_ALONE ":" alone)
    gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 TEST_FILTER "-${alone}" PROPERTIES ${props})
    gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 TEST_FILTER "${alone}"
                         PROPERTIES ${props} RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${T_NAME} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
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
