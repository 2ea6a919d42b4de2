# Every generator under tools/ run into a temporary folder must give back, byte for byte, the
# content that is checked in.
add_test(NAME content/regenerates_byte_for_byte
         COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/content-regen
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_regenerate.cmake)
# A faulty table stops the generators before they write, naming its file, row and key.
add_test(NAME content/tables_refuse_faults
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/table_faults_test.py ${CMAKE_SOURCE_DIR})
