#pragma once

// Prints the stop report, waits for one more key and ends the program with status 0.
[[noreturn]] void stop_program();
