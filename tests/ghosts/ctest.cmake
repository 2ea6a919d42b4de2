# Best runs kept as ghosts, verified and imported: the flows a player meets, each from the
# command line on a profile of its own (ghosts.cmake says what each step checks).
foreach(part best ghost verify import)
  add_test(NAME ghosts/${part}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DPART=${part}
                   -DFORGE=${CMAKE_CURRENT_LIST_DIR}/forge_record.py
                   -DINPUTS=${CMAKE_SOURCE_DIR}/tests/replay/human_run.txt
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/ghosts-work/${part}
                   -P ${CMAKE_CURRENT_LIST_DIR}/ghosts.cmake)
endforeach()
