# Warnings for every target of the project; GLYPHCRATE_WERROR (CI) makes them errors.
function(glyphcrate_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Wdouble-promotion -Wformat=2
    $<$<BOOL:${GLYPHCRATE_WERROR}>:-Werror>)
endfunction()
