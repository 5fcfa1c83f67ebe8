package com.velmor.brivon.bench;

import java.util.Locale;

/**
 * The figures a benchmark reports for tools/bench.sh, one line each beside its human table:
 * <pre>figure|name|value|unit|floor name|floor value</pre>
 * where the floor is what the figure is best compared with (a plain up-call, a memcpy), in the
 * same unit. The script prints them as one table with the ratio of each to its floor.
 */
final class Figures {
    private Figures() {
    }

    static void print(String name, double value, String unit, String floorName, double floor) {
        for (String field : new String[] {name, unit, floorName}) {
            if (field.indexOf('|') >= 0 || field.indexOf('\n') >= 0) {
                throw new IllegalArgumentException("a figure's field holds a separator: " + field);
            }
        }
        System.out.println(String.format(Locale.ROOT, "figure|%s|%.4f|%s|%s|%.4f", name, value, unit,
            floorName, floor));
    }
}
