# Compile options shared by every target of the project.
#
# Narrow literals are Windows-1252: records, files and every Chaine hold
# Windows-1252 bytes, and sources are UTF-8 (in a copy whose narrow literals
# are escaped, they are already those bytes).
function(tralon_target_options target)
  _tralon_compile_options(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Libraries compile their files in batches (programs and fuzz targets
  # have a file or two; test programs take their own batch size).
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(SHARED|STATIC|OBJECT|MODULE)_LIBRARY$")
    tralon_unity(${target} ${TRALON_LIBRARY_UNITY})
  endif()
  if(TRALON_PCH)
    # Which precompiled header fits is known once the target's links are, at
    # the end of its folder (a deferred call's arguments are read when it
    # runs: the name goes in as it is now).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tralon_reuse_pch [[${target}]])")
  endif()
  # Every target defined after the dictionary reads records through its
  # generated layouts ("dict/<Table>.h").
  if(TARGET dictionary_layouts)
    target_link_libraries(${target} PUBLIC dictionary_layouts)
  endif()
endfunction()

# The compiler's options, the same for the project's targets and for those
# that make the precompiled headers they use.
function(_tralon_compile_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra
    -finput-charset=UTF-8
    # Calls between and into our shared libraries go straight to the
    # function, not through a lazily bound stub.
    -fno-plt -fno-semantic-interposition)
  if(NOT TRALON_ESCAPED_LITERALS)
    target_compile_options(${target} PRIVATE -fexec-charset=CP1252)
  endif()
  if(TRALON_PCH)
    # Every target's code is position-independent, so that one precompiled
    # header serves libraries and programs alike. GCC 12 loses, in a
    # precompiled header, the standard library's own silencing of its false
    # alarms on std::string copies (char_traits.h): those three warnings
    # would show in every file that copies strings.
    target_compile_options(${target} PRIVATE -fPIC -Winvalid-pch
      -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# tralon_unity(<target> <batch>)
# Compiles <target>'s files <batch> at a time, each batch as one file that
# includes them (ALL: the whole target as one batch; no batching when
# <batch> is 0 or less): the headers they share are parsed once per batch
# instead of once per file. The files of a batch share one translation
# unit, so what a file declares outside any named namespace (its anonymous
# namespace, a static function, a namespace alias) must not clash with what
# another file of the target declares. A clash fails the build with the
# compiler's "redefinition of", "conflicting declaration" or "is
# ambiguous", naming both files; the test command builds each library and
# each test program as one batch, so that a new file's clash shows at once
# whatever the batches of a developer's build. Mend it by sharing one copy
# where the two are the same (base/AsciiChars.h, base/StringText.h), else
# by a name of the file's own; a test file puts its code, includes apart,
# in a namespace named after the file ("namespace c_depot_test {"). A file
# that cannot share a batch yet is named in tralon_unity_alone. The
# programs of tests at a real screen take TRALON_TEST_UNITY as the test
# programs do: their files are mostly headers, which each file alone
# parsed again, and three of them compiled as one batch each in a third of
# the CPU of their nine files (13.7 s against 43.7 with the compiler heap
# of tools/test.sh, medians of four runs alternated).
function(tralon_unity target batch)
  if(batch STREQUAL "ALL")
    set(batch 0)
  elseif(NOT batch GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${batch})
  # A class of a file's anonymous namespace used by a class outside it
  # (a test fixture and its tests) is no fault in a batch, where the file
  # is included rather than compiled: GCC would warn of it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tralon_unity_alone(<target> <files...>)
# <target>'s files (from the current folder) that are compiled alone, out of
# its batches: their own helpers are still named as another file's.
function(tralon_unity_alone target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# tralon_string_table(<target> <module> [<folder>])
# Compiles the string tables of a module ("<folder>/<module>.<language>.txt",
# by default in resources/strings) into the target, where they register
# themselves with the resource search when the target is loaded.
function(tralon_string_table target module)
  set(folder ${PROJECT_SOURCE_DIR}/resources/strings)
  if(ARGC GREATER 2)
    set(folder ${ARGV2})
  endif()
  file(GLOB inputs CONFIGURE_DEPENDS ${folder}/${module}.*.txt)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${module}_strings.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND strc ${module} ${out} ${inputs}
    DEPENDS strc ${inputs}
    COMMENT "String table ${module}")
  target_sources(${target} PRIVATE ${out})
  # Each table names its module and registration alike: compiled alone.
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# What a test at a real screen prints when it finds no X server and may
# leave its tests out (tests/fixtures/XScreen.h): CTest then counts it
# skipped. Only that line: a test skipped for another reason leaves the
# outcome to the program's exit code, so that it never hides a failure.
set(TRALON_NO_SCREEN "\\[ NO X SCREEN \\]")

# tralon_screen_tests(<prefix> <program> [SECOND_SET]): the on-screen test
# program run once at each of the register's screen sizes, on the X
# servers that tools/x-screens.sh starts (TRALON_TOUCH_SCREEN names the
# size); skipped without them. SECOND_SET runs the 1366x768 one on the
# second 1366x768 server (TRALON_X_SET=2), with the back office's walk.
# The tests at a real screen start before the others (COST): each screen
# takes one program at a time, and the longest of them decide when the
# run ends.
function(tralon_screen_tests prefix program)
  foreach(size 1366x768 1024x768)
    set(set_env "")
    set(lock x_screen_${size})
    if("SECOND_SET" IN_LIST ARGN AND size STREQUAL "1366x768")
      set(set_env ";TRALON_X_SET=2")
      set(lock x_screen_${size}_2)
    endif()
    add_test(NAME ${prefix}_${size} COMMAND ${program})
    set_tests_properties(${prefix}_${size} PROPERTIES
      ENVIRONMENT "TRALON_TOUCH_SCREEN=${size};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${prefix}_${size}${set_env}"
      LABELS xserver
      # One program at a time on each screen: another's windows would cover these.
      RESOURCE_LOCK ${lock}
      SKIP_REGULAR_EXPRESSION "${TRALON_NO_SCREEN}"
      COST 100
      TIMEOUT 120)
  endforeach()
endfunction()

# tralon_test(<name> [ENGINE] <sources...> LIBS <libraries...>)
# Each test process keeps the user's settings (the configuration folder,
# XDG_CONFIG_HOME) in a folder of its own under the build's "test-config",
# so that tests run at the same time in other processes never meet them.
# ENGINE labels the tests "engine": tools/test.sh runs them a second time
# with the dossiers they create on PostgreSQL, which the program drops from
# the server as its tests end. The new dossiers of every test start as a
# copy of the empty dossier of their tables, made once in the build's
# "test-dossiers" folder (ETestDossiers); linking a test program again
# empties that folder, since what a dossier holds may have changed.
function(tralon_test name)
  cmake_parse_arguments(T "ENGINE" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tralon_target_options(${name})
  tralon_unity(${name} ${TRALON_TEST_UNITY})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # A test that hangs prints its name and its threads' stacks, then stops
  # (tests/fixtures/TestWatchdog.cpp).
  if(NOT TARGET tralon_test_watchdog)
    add_library(tralon_test_watchdog OBJECT ${PROJECT_SOURCE_DIR}/tests/fixtures/TestWatchdog.cpp)
    tralon_target_options(tralon_test_watchdog)
    target_link_libraries(tralon_test_watchdog PUBLIC GTest::gtest)
  endif()
  target_link_libraries(${name} PRIVATE tralon_test_watchdog)
  # The fixtures of tests/fixtures/Engine.h that reach the data framework
  # are compiled once, here, not in the batch of each program that includes
  # it: the std::regex they use alone cost each of those batches at -O0
  # about a tenth of its compile (test_business_documents: 1.3 to 3 s of
  # 21 s user, two runs each, alternated).
  _tralon_compiles_against(${name} deps)
  if(framework_orvasse IN_LIST deps)
    if(NOT TARGET tralon_test_engine)
      add_library(tralon_test_engine OBJECT ${PROJECT_SOURCE_DIR}/tests/fixtures/Engine.cpp)
      tralon_target_options(tralon_test_engine)
      target_link_libraries(tralon_test_engine PUBLIC framework_orvasse)
    endif()
    target_link_libraries(${name} PRIVATE tralon_test_engine)
  endif()
  set(labels)
  if(T_ENGINE)
    set(labels LABELS engine)
    if(NOT TARGET tralon_test_server_dossiers)
      add_library(tralon_test_server_dossiers OBJECT ${PROJECT_SOURCE_DIR}/tests/fixtures/DropServerDossiers.cpp)
      tralon_target_options(tralon_test_server_dossiers)
      target_link_libraries(tralon_test_server_dossiers PUBLIC framework_orvasse GTest::gtest)
    endif()
    target_link_libraries(${name} PRIVATE tralon_test_server_dossiers)
  endif()
  # PLATFORM: the Qt platform of the tests, offscreen unless told.
  set(platform offscreen)
  if(T_PLATFORM)
    set(platform ${T_PLATFORM})
  endif()
  set(templates ${CMAKE_BINARY_DIR}/test-dossiers)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${templates} -DOWNER=${name} -P ${PROJECT_SOURCE_DIR}/cmake/EmptyTestDossiers.cmake)
  if(TRALON_TESTS_PER_PROCESS GREATER 0)
    _tralon_test_shards(${name} ${platform} ${templates} "${labels}" ${T_SOURCES})
    return()
  endif()
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${name}"
      ENVIRONMENT_MODIFICATION "TRALON_TEST_DOSSIERS=set:${templates}" ${labels}
    DISCOVERY_TIMEOUT 60)
endfunction()

# The tests of program <name> as a few processes ("<name>.<k>of<n>"), each
# running about TRALON_TESTS_PER_PROCESS of them through Google Test's
# sharding (test i in process i mod n): a process's start, its Qt and its
# dossier templates are paid once for them all. The count is read from the
# sources' TEST and TEST_F lines. Each process writes its results to
# "test-results/<name>.<k>.xml", which tools/test.sh counts. Each takes one
# slot of the resource "cpu" (RESOURCE_GROUPS): ctest given a resources
# file of as many slots as cores (tools/test.sh) runs that many of them at
# once, and the tests at a real screen, which spend most of their time
# waiting on the X server and the window manager, beside them; without
# one, ctest leaves it aside.
function(_tralon_test_shards name platform templates labels)
  set(count 0)
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(source MATCHES "\\.cpp$" AND EXISTS ${source})
      file(STRINGS ${source} cases REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
      list(LENGTH cases n)
      math(EXPR count "${count} + ${n}")
    endif()
  endforeach()
  math(EXPR shards "(${count} + ${TRALON_TESTS_PER_PROCESS} - 1) / ${TRALON_TESTS_PER_PROCESS}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(k RANGE ${last})
    set(test ${name}.${k}of${shards})
    add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=${platform};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${k};GTEST_OUTPUT=xml:${CMAKE_BINARY_DIR}/test-results/${name}.${k}.xml;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${test}"
      ENVIRONMENT_MODIFICATION "TRALON_TEST_DOSSIERS=set:${templates}" ${labels}
      RESOURCE_GROUPS cpu:1)
  endforeach()
endfunction()

# tralon_dictionary(<target> <output> <folder> [LAYOUTS <folder>])
# Compiles the dictionary sources of a folder (one "<table>.tbl" file per
# table) into the compiled dictionary <output>, built with <target>. With
# LAYOUTS, also writes each table's layout header "<folder>/dict/<table>.h"
# and gives <target>'s users that folder to include from: link
# <target>_layouts to read records through them.
function(tralon_dictionary target output folder)
  cmake_parse_arguments(D "" "LAYOUTS" "" ${ARGN})
  file(GLOB inputs CONFIGURE_DEPENDS ${folder}/*.tbl)
  list(SORT inputs)
  set(outputs ${output})
  set(layout_args)
  if(D_LAYOUTS)
    set(layout_args --layouts ${D_LAYOUTS})
    foreach(tbl ${inputs})
      file(STRINGS ${tbl} table_line REGEX "^table ")
      if(table_line)
        get_filename_component(stem ${tbl} NAME_WE)
        list(APPEND outputs ${D_LAYOUTS}/dict/${stem}.h)
      endif()
    endforeach()
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND dicc ${output} ${layout_args} ${inputs}
    DEPENDS dicc ${inputs}
    COMMENT "Dictionary ${output}")
  add_custom_target(${target} ALL DEPENDS ${outputs})
  if(D_LAYOUTS)
    add_library(${target}_layouts INTERFACE)
    target_include_directories(${target}_layouts INTERFACE ${D_LAYOUTS})
    add_dependencies(${target}_layouts ${target})
  endif()
endfunction()

# Precompiled headers. The standard, base and Qt headers that most files
# include are parsed once for the whole tree: four headers, one per kind of
# target (with or without Qt Widgets, with or without GoogleTest), each made
# by a target of its own that compiles with the same options as its users
# and nothing more (GCC takes a precompiled header only where every macro it
# was made with is defined alike). With TRALON_PCH off (Clang's checked
# builds) every file includes its headers itself.
set(TRALON_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <utility> <vector>
  [["base/Chaine.h"]])
set(TRALON_PCH_QT
  <QApplication> <QWidget> <QDialog> <QLabel> <QComboBox> <QPushButton> <QBoxLayout>
  <QGridLayout> <QFormLayout> <QCheckBox> <QLineEdit> <QGroupBox> <QRadioButton> <QMenu>
  <QAction> <QTimer> <QDialogButtonBox> <QMdiArea> <QListWidget> <QFile> <QSpinBox>
  <QKeyEvent>
  [["framework/qt/QtText.h"]])

# tralon_pch_providers(): the targets that make the precompiled headers.
function(tralon_pch_providers)
  if(NOT TRALON_PCH)
    return()
  endif()
  set(empty ${CMAKE_BINARY_DIR}/tralon_pch.cpp)
  if(NOT EXISTS ${empty})
    file(WRITE ${empty} "")
  endif()
  foreach(kind core qt test qt_test)
    set(target tralon_pch_${kind})
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${empty})
    _tralon_compile_options(${target})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    set(headers ${TRALON_PCH_STANDARD})
    if(kind MATCHES "qt")
      target_link_libraries(${target} PRIVATE Qt6::Widgets)
      list(APPEND headers ${TRALON_PCH_QT})
    endif()
    if(kind MATCHES "test")
      target_link_libraries(${target} PRIVATE GTest::gtest)
      list(APPEND headers <gtest/gtest.h>)
      # The test programs' optimisation, which they are compiled with.
      if(TRALON_TEST_OPTIMIZE)
        target_compile_options(${target} PRIVATE ${TRALON_TEST_OPTIMIZE})
      endif()
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
    # A precompiled header is not relocatable. The compile cache takes
    # paths relative to the clone, so it would hand one clone the header
    # another clone compiled, and with it every header it holds would be
    # defined twice: the headers are compiled here each time. The files
    # compiled with them still go through the cache, which hashes the
    # header they load.
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "")
  endforeach()
endfunction()

# What <target> compiles against: the targets it links directly or through
# their usage requirements (not through a library's private links, which
# give it no headers), in <out>; in <out>_options, the compile options they
# give it.
function(_tralon_compiles_against target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  set(options)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<" OR item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(more ${item} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
    get_target_property(more ${item} INTERFACE_COMPILE_OPTIONS)
    if(more)
      list(APPEND options ${more})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
  set(${out}_options ${options} PARENT_SCOPE)
endfunction()

function(_tralon_reuse_pch target)
  _tralon_compiles_against(${target} deps)
  set(kind core)
  if(Qt6::Widgets IN_LIST deps AND GTest::gtest IN_LIST deps)
    set(kind qt_test)
  elseif(Qt6::Widgets IN_LIST deps)
    set(kind qt)
  elseif(GTest::gtest IN_LIST deps)
    set(kind test)
  endif()
  # A target of the tests' folder that is not a test program is compiled
  # with the test programs' optimisation, which no other header is made with.
  get_target_property(folder ${target} SOURCE_DIR)
  if(TRALON_TEST_OPTIMIZE AND NOT kind MATCHES "test" AND folder MATCHES "^${PROJECT_SOURCE_DIR}/tests(/|$)")
    return()
  endif()
  # A macro set on the command line by a library (such as
  # _LARGEFILE64_SOURCE) may change what the headers declare: a target given
  # one that the precompiled header was not made with parses its headers
  # itself.
  _tralon_compiles_against(tralon_pch_${kind} provider)
  foreach(option ${deps_options})
    if(option MATCHES "^-(D|U|pthread)" AND NOT option IN_LIST provider_options)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tralon_pch_${kind})
endfunction()
