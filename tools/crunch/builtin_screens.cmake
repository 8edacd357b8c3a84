# The five built-in screens, crunched at build time from their art in
# content/art/ (NAME.ans or NAME.bin, not both) into data modules in the build
# tree, with NAME.screen beside the art saying how the screen shows it (which
# rows of a taller picture). Sets builtin_screen_sources.
set(art_dir ${VESK_CONTENT_DIR}/art)
set(generated_screens_dir ${CMAKE_BINARY_DIR}/generated/screens)
file(MAKE_DIRECTORY ${generated_screens_dir} ${CONTENT_WARNINGS_DIR})
# A new art or settings file takes effect at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_dir})

set(builtin_screen_sources)
# module symbol [crunch options...]
function(builtin_screen module symbol)
  if(EXISTS ${art_dir}/${module}.ans AND EXISTS ${art_dir}/${module}.bin)
    message(FATAL_ERROR "Two pictures for the screen ${symbol}: ${art_dir}/${module}.ans and "
                        "${art_dir}/${module}.bin; keep the one it shows and remove the other")
  elseif(EXISTS ${art_dir}/${module}.ans)
    set(art ${art_dir}/${module}.ans)
  elseif(EXISTS ${art_dir}/${module}.bin)
    set(art ${art_dir}/${module}.bin)
  else()
    message(FATAL_ERROR "No art for the screen ${symbol}: put ${module}.ans or ${module}.bin into ${art_dir}")
  endif()
  set(settings ${art_dir}/${module}.screen)
  set(depends crunch ${art})
  if(EXISTS ${settings})
    list(APPEND depends ${settings})
  endif()
  set(output ${generated_screens_dir}/${module}.cpp)
  # Run from the content directory's parent, so that messages name content/art/...
  get_filename_component(content_parent ${VESK_CONTENT_DIR} DIRECTORY)
  file(RELATIVE_PATH art_name ${content_parent} ${art})
  file(RELATIVE_PATH settings_name ${content_parent} ${settings})
  add_custom_command(OUTPUT ${output}
    COMMAND crunch --free-blanks ${ARGN} --settings ${settings_name}
            --warnings ${CONTENT_WARNINGS_DIR}/${module}.screen.txt
            --module ${module} --symbol ${symbol} -o ${output} ${art_name}
    DEPENDS ${depends}
    WORKING_DIRECTORY ${content_parent}
    COMMENT "Crunching ${module} from ${art_name}"
    VERBATIM)
  set(builtin_screen_sources ${builtin_screen_sources} ${output} PARENT_SCOPE)
endfunction()

# BACKGROUND and VIEWER keep clear the cells the program prints over.
builtin_screen(BACKGRND BACKGROUND --screen BACKGROUND)
# The viewer's frame ends with 45 more next-row codes, past the bottom of the screen.
builtin_screen(VIEWER VIEWER --screen VIEWER --next-rows 45)
builtin_screen(ANSI_AD1 ANSI_AD1)
builtin_screen(ANSI_AD2 ANSI_AD2)
builtin_screen(ANSI_AD3 ANSI_AD3)
