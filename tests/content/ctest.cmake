# Generated content: re-running a generator into a scratch folder gives the committed files byte for byte.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(pair models:make_models.py textures:make_textures.py)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 dir)
    list(GET pair 1 tool)
    add_test(NAME content/${dir}_reproduce
             COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${CMAKE_SOURCE_DIR} -DTOOL=${tool}
                     -DDIR=${dir} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/content-work/${dir}
                     -P ${CMAKE_CURRENT_LIST_DIR}/check_generated.cmake)
  endforeach()
endif()
