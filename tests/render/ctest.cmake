# Window tests: screenshots under Xvfb with Mesa's software GL, checked by pixel statistics of
# known regions (1280×720 coordinates), and a level driven by keyboard. They need xvfb-run and
# the window build, and are kept out of the sanitizer run.
if(TARGET kb_render)
  add_executable(png_regions ${CMAKE_CURRENT_LIST_DIR}/png_regions.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KB_PNG_STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(png_regions PRIVATE PkgConfig::KB_PNG_STB)

  function(kb_window_test name after)
    cmake_parse_arguments(W "AUTOPILOT;QUIET;VERBOSE" "LEVEL;SCENE;SIZE" "CHECKS;PREFS" ${ARGN})
    add_test(NAME render/${name}
             COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DPNG_REGIONS=$<TARGET_FILE:png_regions>
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/render-work/${name} -DNAME=${name} -DAFTER=${after}
                     -DLEVEL=${W_LEVEL} -DSCENE=${W_SCENE} -DAUTOPILOT=${W_AUTOPILOT} -DSIZE=${W_SIZE}
                     -DQUIET=${W_QUIET} -DVERBOSE=${W_VERBOSE} "-DCHECKS=${W_CHECKS}"
                     "-DPREFS=${W_PREFS}"
                     -P ${CMAKE_CURRENT_LIST_DIR}/run_window.cmake)
    set_tests_properties(render/${name} PROPERTIES LABELS "no-sanitize;window" TIMEOUT 180 RUN_SERIAL TRUE)
  endfunction()

  # The start-up screen: the ad facade puts its loading overlay over the splash at once, so the
  # whole window is the overlay's colour until the menu loads.
  kb_window_test(splash 0.1 CHECKS "startup_overlay:0,0,1280,720:is=13,13,20,10@0.95")
  add_test(NAME render/screenshot_full_disk
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/render-work/full_disk
                   -P ${CMAKE_CURRENT_LIST_DIR}/run_screenshot_full.cmake)
  set_tests_properties(render/screenshot_full_disk PROPERTIES LABELS "no-sanitize;window" TIMEOUT 180 RUN_SERIAL TRUE)
  # A level a few seconds in: the countdown has its digits on the panel, the health bar is full
  # and green, the 3D view shows more than one colour. On a fresh profile the window, which finds
  # no touch screen, leaves the on-screen pedals out (no red brake pedal bottom right).
  kb_window_test(level_hud 4 LEVEL 1 AUTOPILOT CHECKS
                 "countdown:560,22,160,46:is=255,255,255,40@0.08"
                 "countdown_panel:560,22,160,46:not=255,255,255,40@0.5"
                 "health_fill:260,30,240,30:is=50,217,85,30@0.9"
                 "view3d:0,300,1280,200:varied=12"
                 "no_brake_pedal:1000,620,80,50:not=217,51,51,60@0.99")
  # The look, by colour spread and edge density: the menu's street and a level's 3D view hold
  # more colours and edges than the plain look (KB_PLAIN_LOOK=1: boxes, no textures, no shadows)
  # draws, so a fall to flat boxes, or a black frame, fails. The figures sit between the two.
  # The menu's ground reaches the bottom of the frame: no sky below the road's near edge.
  kb_window_test(look_menu 4 CHECKS "street:0,250,1280,300:colors=210" "street_edges:0,250,1280,300:edges=0.026"
                 "ground_to_the_edge:0,560,500,160:not=125,168,217,30@0.995")
  kb_window_test(look_level 4 LEVEL 1 AUTOPILOT CHECKS
                 "view3d:0,250,1280,300:colors=170" "view3d_edges:0,250,1280,300:edges=0.025")
  # The same view at the other hours the level table plays: dusk (level 3) under a warm sky
  # that is not the day's blue; rain by day (level 4) under a grey sky on a darkened road; night
  # (level 5) mostly dark, the lamps and headlights still giving it light and shades.
  kb_window_test(look_level_dusk 3 LEVEL 3 AUTOPILOT PREFS "Levelsunlocked 15" CHECKS
                 "view3d:0,250,1280,300:colors=250" "warm_sky:300,100,680,60:not=125,168,217,50@0.95")
  kb_window_test(look_level_rain 3 LEVEL 4 AUTOPILOT PREFS "Levelsunlocked 15" CHECKS
                 "view3d:0,250,1280,300:colors=200" "grey_sky:300,100,680,60:not=125,168,217,50@0.95"
                 "wet_road:400,450,480,120:is=32,34,38,25@0.6")
  kb_window_test(look_level_night 3 LEVEL 5 AUTOPILOT PREFS "Levelsunlocked 15" CHECKS
                 "dark:0,250,1280,300:is=12,14,20,30@0.8" "lit:0,250,1280,300:colors=120"
                 "night_sky:300,100,680,60:not=125,168,217,60@0.99")
  # Boarding at the first stop: the boarding message in the lower band, the 3D view behind. Run
  # twice: the terminal keeps quiet about the level's diagnostics, and --verbose prints them.
  kb_window_test(level_boarding 12 LEVEL 1 AUTOPILOT QUIET CHECKS
                 "board_text:300,650,680,50:is=255,255,255,40@0.05"
                 "view3d:0,150,1280,400:varied=12")
  kb_window_test(level_boarding_verbose 12 LEVEL 1 AUTOPILOT VERBOSE CHECKS
                 "board_text:300,650,680,50:is=255,255,255,40@0.05"
                 "view3d:0,150,1280,400:varied=12")

  # The template level with the autopilot waiting at the first light's red: the signal lamp on the
  # HUD shows red, not green, over the 3D view.
  kb_window_test(template_red_light 7.5 SCENE TemplateLevel AUTOPILOT CHECKS
                 "red_lamp:592,47,26,26:is=255,38,25,40@0.8"
                 "green_lamp:662,47,26,26:not=38,255,77,80@0.9"
                 "view3d:0,250,1280,300:varied=12")
  # The minimap a few seconds into level 1, the autopilot driving toward the first stop: the
  # stop's icon is above the bus icon (ahead is up on the map), nothing of it below.
  kb_window_test(level_minimap 4 LEVEL 1 AUTOPILOT CHECKS
                 "stop_ahead:1070,100,200,95:is=41,246,78,40@0.001"
                 "nothing_behind:1070,205,200,95:not=41,246,78,40@1.0")

  # The HUD at other window shapes (4:3, 16:10, a phone held sideways): the pause button is not
  # written over by the health label, and the BRAKE label stays on its pedal (asked for: a window
  # without a touch screen leaves the pedals out by default). Regions are in 1280x720 frame
  # units; the HUD scales with the window's width, so its rows move up or down.
  kb_window_test(hud_4x3 3 LEVEL 1 AUTOPILOT SIZE 1024x768 PREFS "Onscreencontrols 1" CHECKS
                 "pause_button:25,15,20,45:is=250,194,31,40@0.9"
                 "pause_health_gap:102,19,38,37:not=255,255,255,60@0.99"
                 "brake_left:985,645,12,30:not=255,255,255,8@0.99"
                 "brake_right:1083,645,12,30:not=255,255,255,8@0.99"
                 "brake_label:1010,652,60,16:is=255,255,255,60@0.1")
  kb_window_test(hud_16x10 3 LEVEL 1 AUTOPILOT SIZE 1280x800 PREFS "Onscreencontrols 1" CHECKS
                 "pause_button:25,18,20,54:is=250,194,31,40@0.9"
                 "pause_health_gap:102,22,38,46:not=255,255,255,60@0.99"
                 "brake_left:985,630,12,36:not=255,255,255,8@0.99"
                 "brake_right:1083,630,12,36:not=255,255,255,8@0.99"
                 "brake_label:1010,639,60,18:is=255,255,255,60@0.1")
  kb_window_test(hud_phone 3 LEVEL 1 AUTOPILOT SIZE 800x360 PREFS "Onscreencontrols 1" CHECKS
                 "pause_button:25,25,20,75:is=250,194,31,40@0.9"
                 "pause_health_gap:102,31,38,63:not=255,255,255,60@0.99"
                 "brake_left:985,595,12,50:not=255,255,255,8@0.99"
                 "brake_right:1083,595,12,50:not=255,255,255,8@0.99"
                 "brake_label:1010,608,60,24:is=255,255,255,60@0.1")

  # A level driven by the W key, by the key the player moved the accelerator to, and by holding
  # the on-screen accelerator with the mouse; backed up by holding the brake pedal; the P key and
  # a mouse click pressing the pause button; the window losing the focus; the rewind key in a
  # recorded run, whose record then replays headless.
  foreach(mode key movedkey pointer reverse pause click focus rewind)
    add_test(NAME render/drive_${mode}
             COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
                     ${CMAKE_CURRENT_LIST_DIR}/drive_by_input.sh $<TARGET_FILE:kerbside>
                     ${CMAKE_CURRENT_BINARY_DIR}/render-work/drive_${mode} ${mode} $<TARGET_FILE:png_regions>)
    set_tests_properties(render/drive_${mode} PROPERTIES LABELS "no-sanitize;window" TIMEOUT 120 RUN_SERIAL TRUE)
  endforeach()

  # A level loaded again draws what its first load drew; a standing scene draws no shadow map.
  add_executable(scene_draws ${CMAKE_CURRENT_LIST_DIR}/scene_draws.cpp)
  target_link_libraries(scene_draws PRIVATE kb_game kb_vehicle kb_engine kb_render)
  add_test(NAME render/scene_draws
           COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
                   $<TARGET_FILE:scene_draws> ${CMAKE_SOURCE_DIR}/content)
  set_tests_properties(render/scene_draws PROPERTIES LABELS "no-sanitize;window" TIMEOUT 120 RUN_SERIAL TRUE)

  # The screenshot key, moved by the player, saving into the pictures folder.
  add_test(NAME render/screenshot_key
           COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
                   ${CMAKE_CURRENT_LIST_DIR}/screenshot_key.sh $<TARGET_FILE:kerbside>
                   ${CMAKE_CURRENT_BINARY_DIR}/render-work/screenshot_key)
  set_tests_properties(render/screenshot_key PROPERTIES LABELS "no-sanitize;window" TIMEOUT 120 RUN_SERIAL TRUE)
endif()

# The first-person view: the road seen through the cab's windscreen.
if(TARGET kb_render)
  add_test(NAME render/first_person
           COMMAND xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1
                   ${CMAKE_CURRENT_LIST_DIR}/first_person.sh $<TARGET_FILE:kerbside>
                   ${CMAKE_CURRENT_BINARY_DIR}/render-work/first_person $<TARGET_FILE:png_regions>)
  set_tests_properties(render/first_person PROPERTIES LABELS "no-sanitize;window" TIMEOUT 120 RUN_SERIAL TRUE)
endif()

# Real audio through SDL2_mixer, written by SDL's disk driver: the level's music is mixed.
if(TARGET kb_render)
  add_test(NAME render/audio_mixed
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside>
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/render-work/audio_mixed -P ${CMAKE_CURRENT_LIST_DIR}/run_audio.cmake)
  set_tests_properties(render/audio_mixed PROPERTIES LABELS "no-sanitize;window" TIMEOUT 120 RUN_SERIAL TRUE)
endif()
