# The hardening Debian builds its own packages with, for the builds the
# programs ship from: stack canaries in every function with an array or a
# local whose address is taken, glibc's checked string and memory functions
# wherever the compiler knows the size of the buffer, and relocations
# resolved at start-up and then made read-only. g++ makes
# position-independent executables by default. The optimisation level stays
# as the build type sets it.
#
# Not in the sanitizer and fuzz builds, whose sanitizers check more than
# this and whose interceptors the checked functions would bypass. The
# checked functions need optimisation, so only optimised build types have
# them.
if(NOT COUNTERPOINT_SANITIZE AND NOT COUNTERPOINT_THREAD_SANITIZE AND NOT COUNTERPOINT_FUZZ)
  add_compile_options(-fstack-protector-strong)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
