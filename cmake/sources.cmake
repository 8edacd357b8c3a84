# Each library's sources, named once. The native build (the top-level CMakeLists.txt) and the browser
# build (programs/web, Emscripten) both include this file and make their libraries from these lists.
# The lists hold absolute paths under VESK_ROOT.
get_filename_component(VESK_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The stand-in PC, as every front end has it (the terminal, the browser, the scripted one).
set(dospc_sources
  platform/command.cpp
  platform/console.cpp
  platform/crash_state.cpp
  platform/files.cpp
  platform/front_end.cpp
  platform/heap.cpp
  platform/in_process_runner.cpp
  platform/keyboard.cpp
  platform/pc_keys.cpp
  platform/machine.cpp
  platform/names_only.cpp
  platform/program.cpp
  platform/program_directory.cpp
  platform/program_runner.cpp
  platform/shown_frame.cpp
  platform/rename_journal.cpp
  platform/rename_noreplace.cpp
  platform/vga.cpp
  platform/vga_clock.cpp)
# What runs another program as a POSIX process (fork, exec, wait); not in the browser.
set(dosprocess_sources
  platform/child_program.cpp)

# The scripted front ends: keys from a script, the screen and the VGA read back.
set(scripted_sources
  platform/scripted/headless.cpp
  platform/scripted/headless_vga.cpp)

# Text cells drawn as the VGA draws them (the screenshot tool and the canvas).
set(cellrender_sources
  platform/text/cell_renderer.cpp)

# The magazine's modules (the built-in screens and the content table are generated beside them).
set(uncrunch_sources
  screen/UNCRUN_F.cpp)
set(magazine_sources
  shell/VESK1.cpp
  shell/VOIDS.cpp
  reader/READER.cpp
  screen/MISC1.cpp)
set(picshow_sources
  picshow/PICSHOW.cpp)

# The picture file's layout and check: the picture program's stored data.
set(picture_format_sources
  picshow/picture_format.cpp)

# The browser front end, without the calls into the page's script (page_calls.cpp, Emscripten
# only; the native tests put a scripted page in its place).
set(canvas_sources
  platform/web/browser_keys.cpp
  platform/web/canvas_front_end.cpp
  platform/web/canvas_vga.cpp
  platform/web/key_queue.cpp
  platform/web/page.cpp
  platform/web/screen_text.cpp
  platform/web/text_frames.cpp)
set(page_calls_sources
  platform/web/page_calls.cpp)
# The page's picture programs: a picture file read from the page's file system.
set(web_pictures_sources
  programs/web/picture_loader.cpp)

foreach(list dospc_sources dosprocess_sources scripted_sources cellrender_sources uncrunch_sources magazine_sources
    picshow_sources picture_format_sources canvas_sources page_calls_sources web_pictures_sources)
  list(TRANSFORM ${list} PREPEND ${VESK_ROOT}/)
endforeach()
