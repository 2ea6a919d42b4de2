# Recorded runs played back. Every level the content has (counted from the level scenes'
# Leveltarget lists, so new levels are covered without touching this file) is driven by the
# autopilot with --record and replayed headless; the replay must match every world hash and the
# outcome. A scripted, human-style run is recorded and replayed the same way, and broken records
# must fail clearly without touching the player's profile.
function(kb_level_count out)
  file(GLOB scenes ${CMAKE_SOURCE_DIR}/content/scenes/LEVEL*_R.json)
  set(total 0)
  foreach(scene IN LISTS scenes)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scene})
    file(READ ${scene} text)
    string(REGEX MATCH "\"type\": *\"Leveltarget\"[^]]*\"Levels\": *\\[[^]]*\\]" list "${text}")
    string(REGEX MATCHALL "\"#[^\"]*\"" levels "${list}")
    list(LENGTH levels n)
    math(EXPR total "${total} + ${n}")
  endforeach()
  if(total EQUAL 0)
    message(FATAL_ERROR "no levels found in content/scenes/LEVEL*_R.json (has the Leveltarget list moved?)")
  endif()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

kb_level_count(kb_levels)
foreach(level RANGE 1 ${kb_levels})
  add_test(NAME replay/autopilot_level${level}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODE=autopilot -DLEVEL=${level}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work/autopilot${level}
                   -P ${CMAKE_CURRENT_LIST_DIR}/record_replay.cmake)
  # Under the sanitizers one level a theme (every fifth) is enough to run the same code.
  math(EXPR kb_in_theme "(${level} - 1) % 5")
  if(NOT kb_in_theme EQUAL 0)
    set_tests_properties(replay/autopilot_level${level} PROPERTIES LABELS no-sanitize)
  endif()
endforeach()
# The articulated bus, two bodies and a joint, repeats its run as exactly.
add_test(NAME replay/autopilot_level4_bus7
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODE=autopilot -DLEVEL=4 -DBUS=7
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work/autopilot4_bus7
                 -P ${CMAKE_CURRENT_LIST_DIR}/record_replay.cmake)
set_tests_properties(replay/autopilot_level4_bus7 PROPERTIES LABELS no-sanitize)
foreach(mode human broken)
  add_test(NAME replay/${mode}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODE=${mode} -DLEVEL=1
                   -DINPUTS=${CMAKE_CURRENT_LIST_DIR}/human_run.txt
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/replay-work/${mode}
                   -P ${CMAKE_CURRENT_LIST_DIR}/record_replay.cmake)
endforeach()

# The record's text form is tested in process.
target_sources(kb_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/RunRecord.cpp)
target_link_libraries(kb_tests PRIVATE kb_version)
# So is the map drawing, with the map command and the record check it plays a ghost's record with.
target_sources(kb_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/MapDrawing.cpp ${CMAKE_SOURCE_DIR}/app/MapCommand.cpp
                                ${CMAKE_SOURCE_DIR}/app/RecordCheck.cpp ${CMAKE_SOURCE_DIR}/app/RunWatch.cpp
                                ${CMAKE_SOURCE_DIR}/app/OutcomeReport.cpp)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KB_TEST_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(kb_tests PRIVATE PkgConfig::KB_TEST_STB)
