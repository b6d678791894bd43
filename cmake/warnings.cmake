# The compiler warnings of our own code, set on each target (third-party headers come in as system
# includes and stay quiet).
#   vidmora_warnings(TARGET)    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion, and
#                               -Werror when VIDMORA_WERROR is on (the default under CI)
# vidmora_check_warnings() at the end of the configure fails when a target that compiles our sources
# was not given them.

set(vidmora_werror_default OFF)
if("$ENV{CI}" MATCHES "^(1|[Tt][Rr][Uu][Ee]|[Yy][Ee][Ss])$")
  set(vidmora_werror_default ON)
endif()
option(VIDMORA_WERROR "Treat compiler warnings as errors" ${vidmora_werror_default})

function(vidmora_warnings target)
  if(ARGN)
    message(FATAL_ERROR "vidmora_warnings(${target}): unknown arguments ${ARGN}")
  endif()
  set(flags -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
  if(VIDMORA_WERROR)
    list(APPEND flags -Werror)
  endif()
  target_compile_options(${target} PRIVATE ${flags})
  set_target_properties(${target} PROPERTIES VIDMORA_WARNINGS_SET TRUE)
endfunction()

# Fails the configure when a library or program built under DIRECTORY (and its subdirectories) compiles
# without vidmora_warnings(), so that a new target cannot slip in with no warnings at all.
function(vidmora_check_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(set ${target} VIDMORA_WARNINGS_SET)
      if(NOT set)
        message(FATAL_ERROR "${target} has no vidmora_warnings(${target}) (cmake/warnings.cmake)")
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vidmora_check_warnings(${subdirectory})
  endforeach()
endfunction()
