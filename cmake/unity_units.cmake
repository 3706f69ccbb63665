# Most of a source file's compile is the headers it shares with its neighbours, so files compile
# several at a time as one unit that includes them. CMake's own unity build links its units last
# first; these keep the files' order, and with it the order in which their static initialisers
# register modules and types. A file named in STANDALONE (its path from the top of the checkout)
# compiles alone, in its place: GCC reads the types of an included file as a header's, and some
# files' local names clash with a neighbour's. Every other file's local names share its unit.
#
# unity_units(OUT_VAR NAME SIZE SOURCES... [STANDALONE files...]) sets OUT_VAR to the units' paths.
function(unity_units out name size)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "STANDALONE")
  set(units "")
  set(pending "")
  set(index 0)
  macro(close_unit)
    if(pending)
      # Included by a path relative to the unit, so that ccache finds the units of a checkout
      # in another folder the same.
      set(text "")
      foreach(p IN LISTS pending)
        file(RELATIVE_PATH included "${CMAKE_CURRENT_BINARY_DIR}/unity" "${p}")
        string(APPEND text "#include \"${included}\"\n")
      endforeach()
      set(unit "${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp")
      # Written only when its list changes, so configuring again rebuilds nothing.
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}" @ONLY)
      list(APPEND units "${unit}")
      math(EXPR index "${index} + 1")
      set(pending "")
    endif()
  endmacro()
  foreach(src IN LISTS arg_UNPARSED_ARGUMENTS)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
    if(rel IN_LIST arg_STANDALONE)
      close_unit()
      list(APPEND units "${src}")
    else()
      list(APPEND pending "${src}")
      list(LENGTH pending count)
      if(count EQUAL size)
        close_unit()
      endif()
    endif()
  endforeach()
  close_unit()
  set(${out} "${units}" PARENT_SCOPE)
endfunction()
