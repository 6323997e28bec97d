/*
 * Forwards each call to the page's `ballistics_teacher` object and keeps nothing on this side;
 * yes-or-no answers cross as 1 or 0 and become bool here, while variant numbers pass through as
 * they come.
 */
#include "platform/browser/teacher_page.h"

#include <emscripten.h>

EM_JS(void, page_follow_address, (), { ballistics_teacher.follow_address(); });
EM_JS(int, page_take_address_variant, (), { return ballistics_teacher.address_variant(); });
EM_JS(int, page_take_variant, (), { return ballistics_teacher.variant(); });
EM_JS(int, page_take_variant_change, (), { return ballistics_teacher.take_change() ? 1 : 0; });
EM_JS(int, page_cards_from_address, (),
      { return ballistics_teacher.cards_from_address() ? 1 : 0; });

void follow_page_address() {
    page_follow_address();
}

int page_address_variant() {
    return page_take_address_variant();
}

int page_variant() {
    return page_take_variant();
}

bool page_variant_changed() {
    return page_take_variant_change() != 0;
}

bool page_became_cards() {
    return page_cards_from_address() != 0;
}
