/*
 * Ends the program by throwing program_end rather than returning, so callers must let the
 * exception pass.
 */
#include "program/stop_program.h"

#include "screen/display.h"
#include "screen/keyboard.h"
#include "screen/text.h"

void stop_program() {
    print_text("STOP");
    print_text(" in ");
    print_text("module ");
    print_text("VELDRASK");
    print_text(" at address ");
    print_line("0F3A:01C4");
    print_line("Hit any key to return to system");
    display& d = the_display();
    d.platform->deliver_keys(d.keys);
    // Keys pressed before the report are collected and dropped.
    d.keys.waiting.clear();
    while (poll_key().empty()) {
    }
    throw program_end{0};
}
