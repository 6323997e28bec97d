#pragma once

// The page's own ways to pick a variant: its address (#variant=17) and its «Вариант» dialog,
// both in teacher.js.

// The page on its own follows its address from now on, at once and after each link followed.
void follow_page_address();
// The address's variant, 0 where it gives none, without a word to the pupil.
int page_address_variant();
// The variant the page asks for, 0 for the book's problem.
int page_variant();
// Whether another variant was asked for since the last call; the lesson then starts again.
bool page_variant_changed();
// Whether the page's address asks for the cards (#cards=3-9, as «Учителю» opens them in a tab):
// then the page has become the cards and the key, and the lesson does not start.
bool page_became_cards();
