#pragma once

#include <string_view>

struct world_point {
    float x, y;
};

struct pixel_point {
    int x, y;
    bool operator==(const pixel_point&) const = default;
};

void set_graphics_mode();
void set_world_window(float x1, float y1, float x2, float y2);
void clear_screen();

// A colour of -1 stands for the current foreground colour.
void draw_line(world_point p1, world_point p2, int colour = -1);
void draw_box(world_point p1, world_point p2, int colour = -1);
void fill_box(world_point p1, world_point p2, int colour = -1);
// An aspect above 1 makes the radius the vertical half-axis; 0 keeps the screen's own aspect.
void draw_circle(world_point centre, float radius, int colour = -1, float aspect = 0);
void flood_fill(world_point seed, int fill, int border);
void plot_point(world_point p, int colour = -1);
void erase_point(world_point p);
void draw_pen_path(std::string_view path);

// The pixel a world point falls on, rounded to nearest; it may lie off the screen.
pixel_point to_pixel(world_point p);
// The colour of a pixel, or -1 off the screen.
int pixel_at(pixel_point p);
