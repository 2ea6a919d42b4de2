# Generated content: re-running a generator into a scratch folder gives the committed files byte for byte.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME content/models_reproduce
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${CMAKE_SOURCE_DIR}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/content-work/models
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_models.cmake)
endif()
