// The shape of timequery's simulation, shared by its driver and its view.
#pragma once

constexpr int CACHE_COLUMNS = 8;  // super-cache columns 0..7
constexpr int CACHE_ROWS = 4;     // super-cache rows 0..3
constexpr int QUERY_COUNT = 10;   // queries launched per run
constexpr int CLOCK_LAST = 48;    // the clock runs 0..48; time numbers are drawn from 0..48
constexpr int TIME_WINDOW = 12;   // a record turns green once its time number is this close
