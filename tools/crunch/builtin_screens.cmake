# The five built-in screens, crunched at build time from their art in
# content/art/ (NAME.ans when there is one, else NAME.bin) into data modules
# in the build tree. Sets builtin_screen_sources.
set(art_dir ${VESK_CONTENT_DIR}/art)
set(generated_screens_dir ${CMAKE_BINARY_DIR}/generated/screens)
file(MAKE_DIRECTORY ${generated_screens_dir})
# A new art file (say an .ans next to a .bin) takes effect at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_dir})

set(builtin_screen_sources)
# module symbol [crunch options...]
function(builtin_screen module symbol)
  if(EXISTS ${art_dir}/${module}.ans)
    set(art ${art_dir}/${module}.ans)
  elseif(EXISTS ${art_dir}/${module}.bin)
    set(art ${art_dir}/${module}.bin)
  else()
    message(FATAL_ERROR "No art for the screen ${symbol}: put ${module}.ans or ${module}.bin into ${art_dir}")
  endif()
  set(output ${generated_screens_dir}/${module}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND crunch --free-blanks ${ARGN} --module ${module} --symbol ${symbol} -o ${output} ${art}
    DEPENDS crunch ${art}
    COMMENT "Crunching ${module} from content/art"
    VERBATIM)
  set(builtin_screen_sources ${builtin_screen_sources} ${output} PARENT_SCOPE)
endfunction()

builtin_screen(BACKGRND BACKGROUND)
# The viewer's frame ends with 45 more next-row codes, past the bottom of the screen.
builtin_screen(VIEWER VIEWER --next-rows 45)
builtin_screen(ANSI_AD1 ANSI_AD1)
builtin_screen(ANSI_AD2 ANSI_AD2)
builtin_screen(ANSI_AD3 ANSI_AD3)
