# zubrik_public_headers(target folder): `target` includes the headers of `folder` as
# "<name>/<header>.h" (name = the folder's last part) and so does everything linking it, and
# nothing else of the source tree: the build sees only the arrows the targets link.
function(zubrik_public_headers target folder)
  get_filename_component(name ${folder} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# zubrik_library(name SOURCES ... LIBS ... PUBLIC_LIBS ...): a static library of our own
# folder, with our warnings.
function(zubrik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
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
