package com.velmor.brivon.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.jni.RenderHandler;
import com.velmor.brivon.probe.TableProbe;
import com.velmor.brivon.sim.SimBrowsers;
import com.velmor.brivon.sim.SimPage;
import com.velmor.brivon.sim.SimView;
import com.velmor.brivon.sim.SimWeb;
import com.velmor.brivon.testing.BrowserSession;
import com.velmor.brivon.testing.Engine;
import com.velmor.brivon.testing.RenderEvents;
import java.lang.ref.WeakReference;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.InvalidMarkException;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.DisplayName;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The off-screen view: sizes the engine asks, paints Java gets, the popup widget, the cursor. */
class RenderHandlerTest extends BrowserSession {
    private static final int MANY = 5000;
    private static final int CT_IBEAM = 3;
    private final RenderEvents render = new RenderEvents();
    private long id;

    /** The probe build: it can read what the bridge writes to standard output. */
    @Override
    protected String library() {
        return System.getProperty("brivon.probe.library");
    }

    @BeforeEach
    void browser() {
        CefLib.setRenderHandler(render);
        render.clear();
        render.countOnly = false;
        render.probeOffsets = new long[0];
        render.paintHook = pixels -> { };
        id = CefLib.createBrowser();
    }

    /** The engine creates a windowless view with the browser's first navigation, not before. */
    private void firstNavigation() {
        SimWeb.servePage("http://view.test/", "First");
        CefLib.loadUrl(id, "http://view.test/");
    }

    private List<int[]> asked(long browser) {
        return SimBrowsers.viewRectsAsked((int) browser);
    }

    private int[] lastAsked(long browser) {
        List<int[]> rects = asked(browser);
        return rects.get(rects.size() - 1);
    }

    /** Resizes and pumps until the engine has laid the view out again. */
    private void resizeAndWait(long browser, int width, int height) {
        int before = asked(browser).size();
        CefLib.resize(browser, width, height);
        Engine.pumpUntil(() -> asked(browser).size() > before, "the view laid out again");
    }

    // The engine stops on an empty view rectangle, so a side below 1 (a collapsed panel) stays 1.
    @ParameterizedTest(name = "{0} x {1} reported as {2} x {3}")
    @DisplayName("resize: the next GetViewRect gives 0, 0 and the size, a side below 1 as 1; the engine is told each time")
    @CsvSource({"800, 600, 800, 600", "0, 0, 1, 1", "-5, 600, 1, 600", "300, -1, 300, 1", "1, 1, 1, 1"})
    void resize(int width, int height, int expectedWidth, int expectedHeight) {
        resizeAndWait(id, width, height);
        assertArrayEquals(new int[] {0, 0, expectedWidth, expectedHeight}, lastAsked(id));
        assertArrayEquals(new int[] {0, 0, expectedWidth, expectedHeight}, SimBrowsers.askViewRect((int) id));
    }

    @Test
    @DisplayName("a child browser created at 10, 20 reports 0, 0 and the new size after resize")
    void childBrowserResize() {
        long child = CefLib.createBrowserAsChild(SimBrowsers.makeNativeWindow(), 10, 20, 110, 70);
        assertArrayEquals(new int[] {10, 20, 100, 50}, SimBrowsers.askViewRect((int) child));
        CefLib.resize(child, 800, 600);
        assertArrayEquals(new int[] {0, 0, 800, 600}, SimBrowsers.askViewRect((int) child));
    }

    @Test
    @DisplayName("resize of an unknown id changes no browser's view; a popup never sized reports 0, 0, 400, 400, never an empty view")
    void unknownAndUnseeded() {
        resizeAndWait(id, 320, 240);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        Engine.pumpTimes(5);
        int askedBefore = asked(id).size();
        CefLib.resize(id + 1000, 10, 10);
        CefLib.resize(-1, 10, 10);
        Engine.pumpTimes(10);
        assertEquals(askedBefore, asked(id).size());
        assertArrayEquals(new int[] {0, 0, 320, 240}, SimBrowsers.askViewRect((int) id));

        SimWeb.servePage("http://view.test/opener", "Opener");
        CefLib.loadUrl(id, "http://view.test/opener");
        Engine.pumpUntil(() -> events.loadingStopped(id, 1), "the opener's page");
        events.blockPopups = false;
        int before = events.named("onAfterCreated").size();
        assertTrue(SimPage.windowOpen((int) id, "http://view.test/popup", false));
        Engine.pumpUntil(() -> events.named("onAfterCreated").size() > before, "the popup");
        long popup = events.named("onAfterCreated").get(before).browser;
        assertArrayEquals(new int[] {0, 0, 400, 400}, SimBrowsers.askViewRect((int) popup));
    }

    @Test
    @DisplayName("GetScreenInfo answers true each time the engine lays the view out, leaving its defaults")
    void screenInfo() {
        resizeAndWait(id, 100, 100);
        List<Boolean> answers = SimView.screenInfoAnswers((int) id);
        assertFalse(answers.isEmpty());
        assertFalse(answers.contains(false));
    }

    @ParameterizedTest(name = "{0} x {1}")
    @DisplayName("onPaint: a direct buffer of width x height x 4 bytes over the engine's own pixels, not a copy")
    @CsvSource({"64, 48", "1, 1", "333, 7", "3840, 2160"})
    void paintBytes(int width, int height) {
        long capacity = (long) width * height * 4;
        long middle = 4L * ((long) (height / 2) * width + width / 2);
        render.probeOffsets = new long[] {0, 1, 2, 3, middle, middle + 1, middle + 2, capacity - 2, capacity - 1};
        render.paintHook = pixels -> pixels.put(0, (byte) 0x5A);
        resizeAndWait(id, width, height);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        RenderEvents.Paint paint = render.paints(id).get(0);
        assertEquals(1, render.paints(id).size());
        assertFalse(paint.popup);
        assertEquals(width, paint.width);
        assertEquals(height, paint.height);
        assertTrue(paint.direct);
        assertEquals(capacity, paint.capacity);
        assertArrayEquals(new int[] {0, 0, width, height}, paint.rects);
        int serial = SimView.paintSerial((int) id);
        for (int i = 0; i < render.probeOffsets.length; i++) {
            assertEquals(SimView.patternByte(width, serial, render.probeOffsets[i]), paint.probed[i],
                "byte at " + render.probeOffsets[i]);
        }
        assertEquals(0x5A, SimView.frameByte((int) id, false, 0), "Java wrote into the engine's own memory");
    }

    // The engine hands over exactly one dirty rectangle, the damage clipped to the frame.
    @ParameterizedTest(name = "damage {0}")
    @DisplayName("a view paint hands over the engine's one dirty rectangle, clipped to the frame")
    @CsvSource({"'', '0,0,50,40'", "'1,2,3,4', '1,2,3,4'", "'5,6,7,8,40,30,50,40', '5,6,45,34'"})
    void viewDirtyRects(String damage, String expected) {
        resizeAndWait(id, 50, 40);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        render.clear();
        assertTrue(SimView.paint((int) id, false, ints(damage), 1, 0, 0));
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the paint");
        assertArrayEquals(ints(expected), render.paints(id).get(0).rects);
    }

    private static int[] ints(String flat) {
        return flat.isEmpty() ? new int[0] : java.util.Arrays.stream(flat.split(",")).mapToInt(Integer::parseInt).toArray();
    }

    @Test
    @DisplayName("the view paints by itself once created and once a document commits, with no Invalidate")
    void paintsByItself() {
        firstNavigation();
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the first paint");
        assertArrayEquals(new int[] {0, 0, 400, 400}, render.paints(id).get(0).rects);
        Engine.pumpUntil(() -> events.loadingStopped(id, 1), "the first document");
        Engine.pumpTimes(5);
        int before = render.paints(id).size();
        SimWeb.servePage("http://view.test/doc", "Doc");
        CefLib.loadUrl(id, "http://view.test/doc");
        Engine.pumpUntil(() -> events.loadingStopped(id, 2) && render.paints(id).size() > before, "the document's paint");
        assertArrayEquals(new int[] {0, 0, 400, 400}, render.paints(id).get(before).rects);
        assertEquals(0, SimView.invalidations((int) id, false));
    }

    @Test
    @DisplayName("resize from inside onPaint: the engine lays the view out once onPaint has returned, and paints the new size")
    void resizeInsidePaint() {
        firstNavigation();
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the first paint");
        int[] askedInside = {-1};
        render.paintHook = pixels -> {
            render.paintHook = p -> { };
            int before = asked(id).size();
            CefLib.resize(id, 70, 50);
            askedInside[0] = asked(id).size() - before;
        };
        assertTrue(SimView.changeContent((int) id, 0, 0, 10, 10));
        Engine.pumpUntil(() -> askedInside[0] >= 0, "the paint that resizes");
        assertEquals(0, askedInside[0], "GetViewRect asked inside onPaint");
        Engine.pumpUntil(() -> render.paints(id).get(render.paints(id).size() - 1).width == 70, "the new size");
        RenderEvents.Paint last = render.paints(id).get(render.paints(id).size() - 1);
        assertEquals(50, last.height);
        assertArrayEquals(new int[] {0, 0, 70, 50}, last.rects);
        assertArrayEquals(new int[] {0, 0, 70, 50}, lastAsked(id));
    }

    @Test
    @DisplayName("a popup widget opens and closes: onPopupShow true, its paint, onPopupShow false and a full view repaint")
    void popupShowAndHide() {
        resizeAndWait(id, 120, 90);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        render.clear();
        assertTrue(TableProbe.beginStdoutCapture());
        assertTrue(SimView.openPopupWidget((int) id, 10, 20, 60, 30));
        Engine.pumpUntil(() -> render.paints(id).size() == 1, "the popup's paint");
        assertEquals(1, render.named("onPopupShow", id).get(0).number);
        assertTrue(render.paints(id).get(0).popup);
        assertArrayEquals(new int[] {10, 20, 60, 30}, render.paints(id).get(0).rects);

        assertTrue(SimView.closePopupWidget((int) id));
        Engine.pumpUntil(() -> render.named("onPopupShow", id).size() == 2, "the popup hidden");
        // Composited on the GPU, the engine's default, the repaint Invalidate asks for comes later.
        assertEquals(1, render.paints(id).size(), "a paint inside OnPopupShow");
        Engine.pumpUntil(() -> render.paints(id).size() == 2, "the repaint without the popup");
        assertEquals(List.of(1, 0), List.of(render.named("onPopupShow", id).get(0).number,
            render.named("onPopupShow", id).get(1).number));
        assertEquals("native: OnPopupShow: isShow: 1\nnative: OnPopupShow: isShow: 0\n",
            TableProbe.endStdoutCapture(), "the trace line of each, first");
        assertEquals(1, SimView.invalidations((int) id, false));
        RenderEvents.Paint repaint = render.paints(id).get(1);
        assertFalse(repaint.popup);
        assertArrayEquals(new int[] {0, 0, 120, 90}, repaint.rects);

        // A popup replacing one still open: the old one hidden first, the new one's place painted.
        assertTrue(SimView.openPopupWidget((int) id, 1, 2, 30, 40));
        Engine.pumpUntil(() -> render.paints(id).size() == 3, "the first popup's paint");
        assertTrue(SimView.openPopupWidget((int) id, 5, 6, 200, 150));
        Engine.pumpUntil(() -> render.paints(id).stream().filter(p -> p.popup).count() == 3, "the second popup's paint");
        assertEquals(List.of(1, 0, 1, 0, 1), render.named("onPopupShow", id).stream().map(c -> c.number).collect(
            java.util.stream.Collectors.toList()));
        RenderEvents.Paint popup = render.paints(id).stream().filter(p -> p.popup).reduce((a, b) -> b).get();
        assertEquals(List.of(200, 150, 200L * 150 * 4), List.of(popup.width, popup.height, popup.capacity));
        assertArrayEquals(new int[] {5, 6, 200, 150}, popup.rects);
    }

    @Test
    @DisplayName("a cursor change reaches onCursorChange with the engine's cursor type")
    void cursorChange() {
        assertTrue(SimView.changeCursor((int) id, CT_IBEAM));
        Engine.pumpUntil(() -> !render.named("onCursorChange", id).isEmpty(), "the cursor change");
        assertEquals(CT_IBEAM, render.named("onCursorChange", id).get(0).number);
    }

    @Test
    @DisplayName("thousands of view and popup paints and cursor changes in one loop iteration leave no local references")
    void thousandsOfPaintsInOnePump() {
        resizeAndWait(id, 40, 30);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        assertTrue(SimView.openPopupWidget((int) id, 1, 2, 10, 10));
        Engine.pumpUntil(() -> render.paints(id).stream().anyMatch(p -> p.popup), "the popup's paint");
        render.countOnly = true;
        render.clear();
        assertTrue(SimView.paint((int) id, false, new int[] {0, 0, 1, 1, 2, 2, 3, 3}, MANY, 0, 0));
        assertTrue(SimView.paint((int) id, true, new int[] {0, 0, 1, 1}, MANY, 0, 0));
        for (int i = 0; i < MANY; i++) {
            SimView.changeCursor((int) id, i % 40);
        }
        Engine.pumpUntil(() -> render.paintCount >= 2 * MANY, "the paints");
        Engine.pumpTimes(5);
        assertEquals(2 * MANY, render.paintCount);
        assertEquals(MANY, render.named("onCursorChange", id).size());
    }

    /** What a paint's buffer looks like to Java; reading the mark moves the position last. */
    private static String state(ByteBuffer pixels) {
        String state = "position " + pixels.position() + ", limit " + pixels.limit() + ", capacity "
            + pixels.capacity() + ", " + pixels.order() + ", read-only " + pixels.isReadOnly();
        try {
            pixels.reset();
            return state + ", mark " + pixels.position();
        } catch (InvalidMarkException e) {
            return state + ", no mark";
        }
    }

    @Test
    @DisplayName("paints from the same memory share one buffer object, which each paint gets as fresh: moved, limited, marked and reordered by the last one, it is back at position 0, limit at capacity, no mark, big-endian")
    void bufferKeptAndResetBetweenPaints() {
        resizeAndWait(id, 40, 30);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        List<ByteBuffer> buffers = new ArrayList<>();
        List<String> states = new ArrayList<>();
        render.paintHook = pixels -> {
            buffers.add(pixels);
            states.add(state(pixels));
            // Left as a handler reading it might leave it.
            pixels.position(8).mark();
            pixels.position(16);
            pixels.limit(100);
            pixels.order(ByteOrder.LITTLE_ENDIAN);
        };
        assertTrue(SimView.paint((int) id, false, new int[] {0, 0, 1, 1}, 3, 0, 0));
        Engine.pumpUntil(() -> buffers.size() == 3, "the paints");
        String fresh = "position 0, limit 4800, capacity 4800, BIG_ENDIAN, read-only false, no mark";
        assertEquals(List.of(fresh, fresh, fresh), states);
        assertSame(buffers.get(0), buffers.get(1), "the second paint's buffer");
        assertSame(buffers.get(0), buffers.get(2), "the third paint's buffer");

        // Another size is other memory: a buffer of its own, fresh as well.
        resizeAndWait(id, 20, 10);
        Engine.pumpUntil(() -> buffers.size() == 4, "the repaint after resize");
        assertNotSame(buffers.get(0), buffers.get(3));
        assertEquals("position 0, limit 800, capacity 800, BIG_ENDIAN, read-only false, no mark", states.get(3));
    }

    @Test
    @DisplayName("a render handler that replaces itself from inside onPaint is let go once that paint returns, with no further paint")
    void handlerReplacedInsideItsPaintIsLetGo() {
        resizeAndWait(id, 40, 30);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        WeakReference<Other> replaced = replaceFromInsideAPaint();
        assertTrue(Engine.collected(replaced), "the replaced handler is collectable");
        CefLib.setRenderHandler(render);
    }

    private WeakReference<Other> replaceFromInsideAPaint() {
        Other other = new Other();
        other.paintHook = () -> CefLib.setRenderHandler(render);
        CefLib.setRenderHandler(other);
        render.clear();
        assertTrue(SimView.paint((int) id, false, new int[] {0, 0, 1, 1}, 1, 0, 0));
        Engine.pumpUntil(() -> !other.calls.isEmpty(), "the paint");
        Engine.pumpTimes(2);
        assertEquals(0, render.paintCount, "no paint after the one that replaced the handler");
        return new WeakReference<>(other);
    }

    /** A render handler of a class of its own, unrelated to RenderEvents. */
    private static final class Other implements RenderHandler {
        final List<String> calls = new ArrayList<>();
        Runnable paintHook = () -> { };

        @Override
        public void onPaint(long browserId, boolean popup, int width, int height, ByteBuffer pixels, int[] dirtyRects) {
            calls.add("paint " + width + "x" + height + " " + pixels.capacity());
            paintHook.run();
        }

        @Override
        public void onPopupShow(long browserId, boolean show) {
            calls.add("popup " + show);
        }

        @Override
        public void onCursorChange(long browserId, int cursorType) {
            calls.add("cursor " + cursorType);
        }

        @Override
        public void onStartDragging(long browserId, int allowedOperations) {
        }

        @Override
        public void onUpdateDragCursor(long browserId, int operation) {
        }
    }

    @Test
    @DisplayName("handlers of unrelated classes take turns, also from inside onPaint: every paint, popup and cursor change reaches the handler registered then")
    void handlersOfOtherClassesTakeTurns() {
        resizeAndWait(id, 40, 30);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the repaint after resize");
        Other other = new Other();
        render.clear();
        // Each paint hands the slot to the other handler, in the one loop iteration.
        render.paintHook = pixels -> CefLib.setRenderHandler(other);
        other.paintHook = () -> CefLib.setRenderHandler(render);
        assertTrue(SimView.paint((int) id, false, new int[] {0, 0, 1, 1}, 6, 0, 0));
        Engine.pumpUntil(() -> render.paintCount + other.calls.size() >= 6, "the paints");
        assertEquals(3, render.paintCount);
        assertEquals(List.of("paint 40x30 4800", "paint 40x30 4800", "paint 40x30 4800"), other.calls);
        render.paintHook = pixels -> { };
        other.paintHook = () -> { };

        // The last paint handed the slot back to render.
        assertTrue(SimView.changeCursor((int) id, CT_IBEAM));
        Engine.pumpUntil(() -> !render.named("onCursorChange", id).isEmpty(), "the cursor change");
        CefLib.setRenderHandler(other);
        other.calls.clear();
        assertTrue(SimView.changeCursor((int) id, CT_IBEAM + 1));
        assertTrue(SimView.openPopupWidget((int) id, 1, 2, 10, 10));
        Engine.pumpUntil(() -> other.calls.contains("popup true"), "the popup");
        CefLib.setRenderHandler(render);
        assertTrue(SimView.changeCursor((int) id, CT_IBEAM + 2));
        Engine.pumpUntil(() -> render.named("onCursorChange", id).size() == 2, "the cursor change");
        assertEquals(List.of("cursor " + (CT_IBEAM + 1), "popup true"), other.calls.subList(0, 2));
        assertEquals(CT_IBEAM + 2, render.named("onCursorChange", id).get(1).number);
    }
}
