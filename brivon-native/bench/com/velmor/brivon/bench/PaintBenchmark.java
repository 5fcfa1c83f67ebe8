package com.velmor.brivon.bench;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.jni.CefSettings;
import com.velmor.brivon.jni.RenderHandler;
import com.velmor.brivon.sim.SimBrowsers;
import com.velmor.brivon.sim.SimDriver;
import com.velmor.brivon.sim.SimView;
import java.nio.ByteBuffer;
import java.util.Arrays;

/**
 * The cost of the paint path: for each view size, the time one paint spends from the engine's
 * OnPaint call to the Java method's entry and back (measured by the stand-in engine around
 * OnPaint, with an empty Java method, less what reading the clock twice itself takes), beside
 * one plain JNI up-call (a Java method without arguments called from native code) and one
 * memcpy of the frame, the floor of any design that copies pixels. Run with -Dbrivon.library
 * and -Dcefsim.driver.library set.
 *
 * <p>The machines these run on are shared: each figure is the best of many short rounds, the
 * sizes take turns round by round, and the up-call is timed right after each round of paints,
 * so that both meet the same neighbours.
 */
public final class PaintBenchmark {
    private static final int[][] SIZES = {{400, 400}, {1920, 1080}, {3840, 2160}};
    private static final int PAINTS = 2000;
    private static final int ROUNDS = 40;
    private static final long WAIT_NANOS = 60_000_000_000L;

    private PaintBenchmark() {
    }

    /** Does nothing with what it is handed: the stand-in counts the paints itself. */
    private static final class EmptyHandler implements RenderHandler {
        @Override
        public void onPaint(long browserId, boolean popup, int width, int height, ByteBuffer pixels,
                int[] dirtyRects) {
        }

        @Override
        public void onPopupShow(long browserId, boolean show) {
        }

        @Override
        public void onCursorChange(long browserId, int cursorType) {
        }

        @Override
        public void onStartDragging(long browserId, int allowedOperations) {
        }

        @Override
        public void onUpdateDragCursor(long browserId, int operation) {
        }
    }

    private static double[] filled(int length, double value) {
        double[] values = new double[length];
        Arrays.fill(values, value);
        return values;
    }

    private static void pumpUntil(java.util.function.BooleanSupplier done, String what) {
        long deadline = System.nanoTime() + WAIT_NANOS;
        while (!done.getAsBoolean()) {
            if (System.nanoTime() - deadline > 0) {
                throw new IllegalStateException("not seen in time: " + what);
            }
            CefLib.doMessageLoopWork();
        }
    }

    public static void main(String[] args) {
        CefLib.load(System.getProperty("brivon.library"));
        SimDriver.load(System.getProperty("cefsim.driver.library"));
        CefLib.setRenderHandler(new EmptyHandler());
        CefSettings settings = new CefSettings();
        settings.cachePath = System.getProperty("java.io.tmpdir");
        settings.browserSubProcessPath = "";
        CefLib.init(settings);
        pumpUntil(SimDriver::contextInitialized, "the engine's context");

        Runnable empty = () -> { };
        // Warms the up-call path before measuring.
        SimView.timePlainUpcalls(empty, PAINTS * 10);

        // The sizes take turns round by round, so that a busy spell of the machine falls on
        // every size alike and each keeps its quiet rounds.
        int sizes = SIZES.length;
        long[] ids = new long[sizes];
        for (int i = 0; i < sizes; i++) {
            long id = CefLib.createBrowser();
            CefLib.resize(id, SIZES[i][0], SIZES[i][1]);
            pumpUntil(() -> SimView.paintTimes((int) id)[0] > 0, "the first paint");
            ids[i] = id;
        }
        double[] timed = filled(sizes, Double.MAX_VALUE);
        double[] clock = filled(sizes, Double.MAX_VALUE);
        double[] upcall = filled(sizes, Double.MAX_VALUE);
        double[] perSecond = filled(sizes, 0);
        for (int r = 0; r <= ROUNDS; r++) {
            for (int i = 0; i < sizes; i++) {
                int id = (int) ids[i];
                long[] start = SimView.paintTimes(id);
                long wallStart = System.nanoTime();
                SimView.paint(id, false, new int[] {0, 0, 1, 1}, PAINTS, 0, 0);
                pumpUntil(() -> SimView.paintTimes(id)[0] >= start[0] + PAINTS, "the paints");
                long wall = System.nanoTime() - wallStart;
                long[] end = SimView.paintTimes(id);
                double upcalls = SimView.timePlainUpcalls(empty, PAINTS) / (double) PAINTS;
                double readings = SimView.timeClockReadings(PAINTS) / (double) PAINTS;
                if (r == 0) {
                    continue;  // warm-up round
                }
                timed[i] = Math.min(timed[i], (end[1] - start[1]) / (double) (end[0] - start[0]));
                clock[i] = Math.min(clock[i], readings);
                upcall[i] = Math.min(upcall[i], upcalls);
                perSecond[i] = Math.max(perSecond[i], PAINTS * 1e9 / wall);
            }
        }

        System.out.printf("%-11s %12s %14s %10s %14s %14s %12s %12s%n", "view", "paints/s",
            "bridge ns", "clock ns", "up-call ns", "memcpy ns", "/ up-call", "/ memcpy");
        for (int i = 0; i < sizes; i++) {
            int[] size = SIZES[i];
            int copies = Math.max(20, 2_000_000_000 / (size[0] * size[1] * 4) / 10);
            SimView.timeFrameCopies(size[0], size[1], copies);
            double copy = Double.MAX_VALUE;
            for (int r = 0; r < 3; r++) {
                copy = Math.min(copy, SimView.timeFrameCopies(size[0], size[1], copies) / (double) copies);
            }
            double bridge = timed[i] - clock[i];
            String view = size[0] + "x" + size[1];
            System.out.printf("%-11s %12.0f %14.1f %10.1f %14.1f %14.1f %12.2f %12.5f%n", view,
                perSecond[i], bridge, clock[i], upcall[i], copy, bridge / upcall[i], bridge / copy);
            Figures.print("paint " + view + ", bridge per paint", bridge, "ns", "plain up-call", upcall[i]);
            Figures.print("paint " + view + ", bridge per paint", bridge, "ns", "memcpy of the frame", copy);
        }
        for (long id : ids) {
            CefLib.closeBrowser(id, true);
            pumpUntil(() -> SimBrowsers.closed((int) id), "the browser's close");
        }
        CefLib.shutdown();
    }
}
