# The headless-link guard. A target that must build and run without a display (a game
# server, a game engine, the tools and peers over them) calls casino_headless(target):
# once every target is known, the configure fails if anything the target links, directly
# or through other targets, is a display or drawing library of the system or one of our
# windowing libraries (those that call casino_windowing_library).

# System libraries no headless target may link: matched against target names and files.
set(CASINO_DISPLAY_LIBRARIES SDL2 SDL2_mixer X11 cairo freetype png)

# Marks a library of ours as windowing: headless targets may not link it.
function(casino_windowing_library target)
  set_property(TARGET ${target} PROPERTY CASINO_WINDOWING ON)
endfunction()

function(casino_headless target)
  set_property(GLOBAL APPEND PROPERTY CASINO_HEADLESS_TARGETS ${target})
  # Targets defined later in the tree are only known at the end of the configure.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _casino_check_headless [[${target}]])")
endfunction()

# Whether one link item names a display library: a target such as SDL2::SDL2 or
# PkgConfig::CAIRO, a file such as /usr/lib/libX11.so, or a bare -lpng / png.
function(_casino_display_item item out)
  string(TOLOWER "${item}" lower)
  foreach(lib ${CASINO_DISPLAY_LIBRARIES})
    string(TOLOWER ${lib} l)
    if(lower MATCHES "(^|[/:])(lib)?${l}(-?[0-9.]+)?(\\.so[.0-9]*|\\.a)?$" OR lower STREQUAL "-l${l}"
       OR lower MATCHES "(^|::)${l}(::|$)")
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Walks the link closure of `target`; `chain` is the path that led here, for the message.
function(_casino_headless_walk root target chain)
  get_property(seen GLOBAL PROPERTY _CASINO_HEADLESS_SEEN_${root})
  if(target IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _CASINO_HEADLESS_SEEN_${root} ${target})
  get_target_property(windowing ${target} CASINO_WINDOWING)
  if(windowing)
    message(FATAL_ERROR "${root} must stay headless but links the windowing library ${target} (${chain})")
  endif()
  set(items "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND items ${interface})
  endif()
  foreach(item ${items})
    # $<LINK_ONLY:x> is how a static library passes on what it links privately.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^\\$<")
      continue()
    endif()
    _casino_display_item("${item}" display)
    if(display)
      message(FATAL_ERROR "${root} must stay headless but links ${display} (${chain} -> ${item})")
    endif()
    if(TARGET ${item})
      _casino_headless_walk(${root} ${item} "${chain} -> ${item}")
    endif()
  endforeach()
endfunction()

# Every target that passed is listed in headless-targets.txt of the build folder.
file(WRITE ${CMAKE_BINARY_DIR}/headless-targets.txt "")

function(_casino_check_headless target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "casino_headless: no target ${target}")
  endif()
  _casino_headless_walk(${target} ${target} ${target})
  file(APPEND ${CMAKE_BINARY_DIR}/headless-targets.txt "${target}\n")
endfunction()
