# Generated content: re-running a generator into a scratch folder gives the committed files byte for byte.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  # name:tool:folder[:partial]
  foreach(entry models:make_models.py:models textures:make_textures.py:textures sounds:make_sounds.py:audio:1)
    string(REPLACE ":" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 tool)
    list(GET entry 2 dir)
    list(LENGTH entry n)
    set(partial 0)
    if(n GREATER 3)
      set(partial 1)
    endif()
    add_test(NAME content/${name}_reproduce
             COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE=${CMAKE_SOURCE_DIR} -DTOOL=${tool}
                     -DDIR=${dir} -DPARTIAL=${partial} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/content-work/${name}
                     -P ${CMAKE_CURRENT_LIST_DIR}/check_generated.cmake)
  endforeach()
endif()
