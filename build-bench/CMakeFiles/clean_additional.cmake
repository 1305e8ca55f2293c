# Additional clean files
cmake_minimum_required(VERSION 3.16)

if("${CONFIG}" STREQUAL "" OR "${CONFIG}" STREQUAL "Release")
  file(REMOVE_RECURSE
  "CMakeFiles/appcore_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/appcore_autogen.dir/ParseCache.txt"
  "CMakeFiles/bench_tvalue_arith_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/bench_tvalue_arith_autogen.dir/ParseCache.txt"
  "CMakeFiles/kernel_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/kernel_autogen.dir/ParseCache.txt"
  "CMakeFiles/platform_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/platform_autogen.dir/ParseCache.txt"
  "CMakeFiles/tarvik_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/tarvik_autogen.dir/ParseCache.txt"
  "CMakeFiles/ui_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/ui_autogen.dir/ParseCache.txt"
  "appcore_autogen"
  "bench_tvalue_arith_autogen"
  "kernel_autogen"
  "platform_autogen"
  "tarvik_autogen"
  "ui_autogen"
  )
endif()
