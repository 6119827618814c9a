# zubrik_public_headers(target folder): `target` includes the headers of `folder` as
# "<name>/<header>.h" (name = the folder's last part) and so does everything linking it, and
# nothing else of the source tree: the build sees only the arrows the targets link. Where the
# calling folder sets ZUBRIK_HEADER_PARENT (platform/ does, for the libraries in its folders),
# the name is spelled with both folders, "platform/text/<header>.h", and the folder gets its
# own include root, build/include/platform_text, holding platform/text and nothing else, so
# that "platform/text/x.h" is reachable only by what links that folder's library.
function(zubrik_public_headers target folder)
  get_filename_component(name ${folder} NAME)
  if(ZUBRIK_HEADER_PARENT)
    set(name ${ZUBRIK_HEADER_PARENT}/${name})
  endif()
  string(REPLACE "/" "_" rootname ${name})
  set(root ${PROJECT_BINARY_DIR}/include/${rootname})
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# zubrik_library(name [INTERFACE] SOURCES ... LIBS ... PUBLIC_LIBS ...): a static library of
# our own folder, with our warnings; INTERFACE for a folder of headers only, whose
# PUBLIC_LIBS are what its headers include (it has no LIBS).
function(zubrik_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_INTERFACE)
    if(ARG_SOURCES OR ARG_LIBS)
      message(FATAL_ERROR "zubrik_library(${name} INTERFACE) takes PUBLIC_LIBS only")
    endif()
    add_library(${name} INTERFACE)
    zubrik_public_headers(${name} ${folder})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  zubrik_public_headers(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS} zubrik_warnings)
endfunction()

# zubrik_add_test(name LABEL rules|widgets SOURCES ... LIBS ...): one GoogleTest binary,
# registered with CTest test by test. Tests link the targets; they never re-list their sources.
# A widget test gets the main() that makes the one application object of its binary. Every
# rules test is also part of zubrik_rules_tests, the target the sanitizer build builds.
function(zubrik_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zubrik_test_support zubrik_warnings)
  if(ARG_LABEL STREQUAL "widgets")
    target_link_libraries(${name} PRIVATE zubrik_widget_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    add_dependencies(zubrik_rules_tests ${name})
  endif()
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
