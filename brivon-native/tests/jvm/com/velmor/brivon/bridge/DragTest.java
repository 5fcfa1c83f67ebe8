package com.velmor.brivon.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.sim.SimBrowsers;
import com.velmor.brivon.sim.SimView;
import com.velmor.brivon.testing.BrowserSession;
import com.velmor.brivon.testing.Engine;
import com.velmor.brivon.testing.RenderEvents;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.DisplayName;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Drags started in a page and text dragged in by Java, driven through the drop-target methods. */
class DragTest extends BrowserSession {
    private static final int EVERY = 0xffffffff;
    private static final int LEFT_BUTTON = 16;
    private static final int COPY = 1;
    private static final int MOVE = 16;
    private static final int MANY = 3000;
    private final RenderEvents render = new RenderEvents();
    private long id;

    @BeforeEach
    void browser() {
        render.clear();
        CefLib.setRenderHandler(render);
        id = CefLib.createBrowser();
    }

    private List<SimView.DragCall> drags() {
        return SimView.drags((int) id);
    }

    private void assertDragEvent(SimView.DragCall call, int kind, int x, int y) {
        assertEquals(List.of(kind, x, y, LEFT_BUTTON), List.of(call.kind, call.x, call.y, call.modifiers), "drag call");
    }

    @ParameterizedTest(name = "allowed {0}")
    @DisplayName("a drag in the page: own drop target at the start with the engine's data, onStartDragging, cursor updates, drop, then the drag ends where it was dropped")
    @CsvSource({COPY + MOVE + "", MOVE + ""})
    void dragInPage(int allowed) {
        assertTrue(SimView.startDrag((int) id, "selected words", allowed, 30, 40));
        Engine.pumpUntil(() -> !render.named("onStartDragging", id).isEmpty(), "the drag's start");
        assertEquals(allowed, render.named("onStartDragging", id).get(0).number);
        assertEquals(List.of(true), SimView.startDraggingAnswers((int) id));
        SimView.DragCall enter = drags().get(0);
        assertDragEvent(enter, SimView.DRAG_ENTER, 30, 40);
        assertEquals(allowed, enter.allowedOps);
        assertTrue(enter.engineData, "the engine's own drag data");
        assertEquals("selected words", enter.text);

        // The engine answers the enter and each move with the cursor, in a later loop iteration.
        CefLib.dragTargetDragOver(id, 50, 60);
        CefLib.dragTargetDragOver(id, 55, 65);
        Engine.pumpUntil(() -> render.named("onUpdateDragCursor", id).size() == 3, "the cursor updates");
        int accepted = (allowed & COPY) != 0 ? COPY : MOVE;
        assertEquals(accepted, render.named("onUpdateDragCursor", id).get(2).number);
        assertDragEvent(drags().get(1), SimView.DRAG_OVER, 50, 60);
        assertEquals(EVERY, drags().get(1).allowedOps);
        assertDragEvent(drags().get(2), SimView.DRAG_OVER, 55, 65);

        // Dropped: the engine's drag ends at the drop point with the operation it last reported
        // (DragSourceEndedAt, then DragSourceSystemDragEnded), not cancelled.
        CefLib.dragTargetDrop(id, 70, 80);
        assertEquals(6, drags().size());
        assertDragEvent(drags().get(3), SimView.DRAG_DROP, 70, 80);
        SimView.DragCall endedAt = drags().get(4);
        assertEquals(List.of(SimView.DRAG_SOURCE_ENDED_AT, 70, 80, accepted),
            List.of(endedAt.kind, endedAt.x, endedAt.y, endedAt.allowedOps));
        assertEquals(SimView.DRAG_SOURCE_SYSTEM_ENDED, drags().get(5).kind);
        assertEquals("[ended at 70, 80 with " + accepted + "]", SimView.sourceDragEnds((int) id).toString());
        assertEquals(1, SimView.drops((int) id).size());
        assertEquals("selected words", SimView.drops((int) id).get(0).text);
        for (SimView.DragCall call : drags()) {
            assertFalse(call.ignored, "a call the engine ignored: " + call.kind);
        }
    }

    @Test
    @DisplayName("a page's drag that Java's own text replaces leaves the view and ends where it was last, with no operation")
    void pageDragReplaced() {
        assertTrue(SimView.startDrag((int) id, "from the page", COPY, 3, 4));
        Engine.pumpUntil(() -> !render.named("onStartDragging", id).isEmpty(), "the drag's start");
        CefLib.dragTargetDragOver(id, 9, 8);
        Engine.pumpUntil(() -> render.named("onUpdateDragCursor", id).size() == 2, "the cursor updates");
        CefLib.dragTargetDragEnter(id, 20, 21, "java's own");
        List<Integer> kinds = new java.util.ArrayList<>();
        for (SimView.DragCall call : drags()) {
            kinds.add(call.kind);
        }
        assertEquals(List.of(SimView.DRAG_ENTER, SimView.DRAG_OVER, SimView.DRAG_LEAVE, SimView.DRAG_SOURCE_ENDED_AT,
            SimView.DRAG_SOURCE_SYSTEM_ENDED, SimView.DRAG_ENTER), kinds);
        assertEquals("[ended at 9, 8 with 0]", SimView.sourceDragEnds((int) id).toString());

        // Java's own text, dropped: the page gets it, and there is no drag source to end.
        CefLib.dragTargetDrop(id, 22, 23);
        assertEquals(SimView.DRAG_DROP, drags().get(drags().size() - 1).kind);
        assertEquals(1, SimView.sourceDragEnds((int) id).size());
        assertEquals("java's own", SimView.drops((int) id).get(0).text);
    }

    @Test
    @DisplayName("without a render handler a page's drag is refused and the browser is not made its drop target")
    void dragWithoutHandler() {
        CefLib.setRenderHandler(null);
        assertTrue(SimView.startDrag((int) id, "text", COPY, 1, 1));
        Engine.pumpUntil(() -> !SimView.startDraggingAnswers((int) id).isEmpty(), "the drag's start");
        assertEquals(List.of(false), SimView.startDraggingAnswers((int) id));
        assertTrue(drags().isEmpty());
        assertEquals("[cancelled]", SimView.sourceDragEnds((int) id).toString(), "the engine's own cancel");
    }

    @ParameterizedTest(name = "text {0}")
    @DisplayName("dragTargetDragEnter: new drag data holding the text (null as empty), every operation, modifiers 16")
    @CsvSource(value = {"plain text, plain text", "NULL, ''", "'a\uD83D\uDE00b', 'a\uD83D\uDE00b'", "'', ''"},
        nullValues = "NULL")
    void dragEnter(String text, String expected) {
        CefLib.dragTargetDragEnter(id, 12, 34, text);
        SimView.DragCall enter = drags().get(0);
        assertDragEvent(enter, SimView.DRAG_ENTER, 12, 34);
        assertEquals(EVERY, enter.allowedOps);
        assertTrue(enter.hasData);
        assertFalse(enter.engineData);
        assertEquals(expected, enter.text);
    }

    @Test
    @DisplayName("dragTargetDrop without an enter goes to the engine unchanged, which ignores it; no drag source is ended")
    void dropWithoutEnter() {
        CefLib.dragTargetDrop(id, 3, 4);
        assertEquals(1, drags().size());
        assertDragEvent(drags().get(0), SimView.DRAG_DROP, 3, 4);
        assertTrue(drags().get(0).ignored);
        assertTrue(SimView.drops((int) id).isEmpty());
    }

    @Test
    @DisplayName("drags for an unknown id or a closing browser reach no engine")
    void unknownAndClosing() {
        for (long browser : new long[] {id + 1000, -1}) {
            CefLib.dragTargetDragEnter(browser, 1, 1, "x");
            CefLib.dragTargetDragOver(browser, 1, 1);
            CefLib.dragTargetDrop(browser, 1, 1);
        }
        CefLib.closeBrowser(id, false);
        CefLib.dragTargetDragEnter(id, 1, 1, "x");
        CefLib.dragTargetDragOver(id, 1, 1);
        CefLib.dragTargetDrop(id, 1, 1);
        Engine.pumpUntil(() -> SimBrowsers.closed((int) id), "the close");
        assertTrue(drags().isEmpty());
    }

    @Test
    @DisplayName("thousands of drag-cursor updates in one loop iteration leave no local references")
    void thousandsOfUpdatesInOnePump() {
        CefLib.dragTargetDragEnter(id, 0, 0, "many");
        for (int i = 0; i < MANY; i++) {
            CefLib.dragTargetDragOver(id, i % 100, i % 50);
        }
        // One answer for the enter, one for each move.
        Engine.pumpUntil(() -> render.named("onUpdateDragCursor", id).size() >= MANY + 1, "the updates");
        Engine.pumpTimes(3);
        assertEquals(MANY + 1, render.named("onUpdateDragCursor", id).size());
        CefLib.dragTargetDrop(id, 0, 0);
    }
}
