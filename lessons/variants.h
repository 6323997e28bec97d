#pragma once

// One row of the table of variants: the numbers of its problem.
struct variant_data {
    float hill;     // m
    float speed;    // m/s
    int angle;      // degrees
    float distance; // m
};

// Variant n is row n - 1. The rows are fixed for good: a printed card for variant 17 stays
// valid in every later version, so a row is never changed, only rows added at the end.
extern const variant_data variant_table[99];
