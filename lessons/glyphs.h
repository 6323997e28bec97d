#pragma once

// Symbols the text font lacks, drawn as graphics at a world anchor into blanks the texts leave.
void draw_alpha_glyph(float x, float y);
void draw_v_glyph(float x, float y);
void draw_oval_glyph(float x, float y);
void draw_two_glyph(float x, float y);
void draw_root_sign(float x, float y);
