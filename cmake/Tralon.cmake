# Compile options shared by every target of the project.
#
# Narrow literals are Windows-1252: records, files and every Chaine hold
# Windows-1252 bytes, and sources are UTF-8 (in a copy whose narrow literals
# are escaped, they are already those bytes).
function(tralon_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra
    -finput-charset=UTF-8
    # Calls between and into our shared libraries go straight to the
    # function, not through a lazily bound stub.
    -fno-plt -fno-semantic-interposition)
  if(NOT TRALON_ESCAPED_LITERALS)
    target_compile_options(${target} PRIVATE -fexec-charset=CP1252)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  # Every target defined after the dictionary reads records through its
  # generated layouts ("dict/<Table>.h").
  if(TARGET dictionary_layouts)
    target_link_libraries(${target} PUBLIC dictionary_layouts)
  endif()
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
endfunction()

# tralon_test(<name> [ENGINE] <sources...> LIBS <libraries...>)
# ENGINE labels the tests "engine": tools/test.sh runs them a second time
# with the dossiers they create on PostgreSQL, which the program drops from
# the server as its tests end. The new dossiers of every test start as a
# copy of the empty dossier of their tables, made once in the build's
# "test-dossiers" folder (ETestDossiers); linking a test program again
# empties that folder, since what a dossier holds may have changed.
function(tralon_test name)
  cmake_parse_arguments(T "ENGINE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tralon_target_options(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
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
  set(templates ${CMAKE_BINARY_DIR}/test-dossiers)
  add_custom_command(TARGET ${name} POST_BUILD COMMAND ${CMAKE_COMMAND} -E rm -rf ${templates})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "TRALON_TEST_DOSSIERS=set:${templates}" ${labels}
    DISCOVERY_TIMEOUT 60)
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
