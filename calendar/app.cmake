# zel.exe: the calendar program. GUI subsystem, statically linked (see the
# root CMakeLists.txt), with its resources compiled in.
add_executable(zel WIN32 shell/zel_app.cpp)
target_link_libraries(zel PRIVATE
  zel_main_window zel_shell zel_framework zel_winmain zel_resources zel_calendar zel_engine)

# The whole program under Wine: started as a process, as a user starts it.
zel_add_gtest(zel_program_tests
  SOURCES main_window/tests/zel_program_test.cpp
  LIBS user32 win32_base)
add_dependencies(zel_program_tests zel)
target_compile_definitions(zel_program_tests PRIVATE
  ZEL_EXE_NAME="$<TARGET_FILE_NAME:zel>")

# The start-up message for a faulty holiday file, named 节假日.txt, in a
# locale that can name it (see shell/tests/CMakeLists.txt).
set_tests_properties(zel_program_tests PROPERTIES ENVIRONMENT "GTEST_FILTER=-ZelProgram.Holiday*")
add_test(NAME zel_program_holiday_tests
  COMMAND zel_program_tests --gtest_color=no --gtest_filter=ZelProgram.Holiday*)
add_dependencies(zel_program_tests zelcal_test_locales)
set_tests_properties(zel_program_holiday_tests PROPERTIES TIMEOUT 600 ENVIRONMENT
  "ZEL_WINE_LC_ALL=zh_CN.UTF-8;LOCPATH=${CMAKE_BINARY_DIR}/calendar/cli/locale")

# Run again under another system code page (see scripts/test).
set_tests_properties(zel_program_tests PROPERTIES LABELS codepage)
