package com.velmor.brivon.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.jni.CefSettings;
import com.velmor.brivon.sim.SimDriver;
import com.velmor.brivon.sim.SimView;
import com.velmor.brivon.testing.BrowserSession;
import com.velmor.brivon.testing.Engine;
import com.velmor.brivon.testing.RenderEvents;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.DisplayName;
import org.junit.jupiter.api.Test;

/**
 * The view when the engine composites in software: Invalidate paints the last frame at once,
 * inside the call, so the repaint that hiding a popup asks for arrives inside the engine's
 * OnPopupShow callback.
 */
class SoftwarePaintTest extends BrowserSession {
    private final RenderEvents render = new RenderEvents();

    @Override
    @BeforeAll
    protected void startEngine() {
        CefLib.load(library());
        SimDriver.load(System.getProperty("cefsim.driver.library"));
        events.registerAll();
        CefSettings settings = Engine.settings();
        settings.commandLines.put("disable-gpu-compositing", "");
        CefLib.init(settings);
        Engine.pumpUntil(SimDriver::contextInitialized, "the engine's context");
    }

    @Test
    @DisplayName("hiding a popup: the repaint of the view comes inside OnPopupShow, after Java's onPopupShow, of the last frame")
    void repaintInsidePopupHide() {
        CefLib.setRenderHandler(render);
        long id = CefLib.createBrowser();
        CefLib.resize(id, 64, 48);
        Engine.pumpUntil(() -> !render.paints(id).isEmpty(), "the first paint");
        int viewSerial = SimView.paintSerial((int) id);
        assertTrue(SimView.openPopupWidget((int) id, 4, 5, 20, 10));
        Engine.pumpUntil(() -> render.paints(id).stream().anyMatch(p -> p.popup), "the popup's paint");
        int serial = SimView.paintSerial((int) id);
        long middle = 4L * (24 * 64 + 32);
        render.probeOffsets = new long[] {0, middle, middle + 2};
        render.calls.clear();
        render.paints.clear();

        assertTrue(SimView.closePopupWidget((int) id));
        Engine.pumpUntil(() -> render.named("onPopupShow", id).size() == 1, "the popup hidden");
        assertEquals(0, render.named("onPopupShow", id).get(0).number);
        assertEquals(1, render.paints(id).size(), "the repaint inside the same loop iteration");
        RenderEvents.Paint repaint = render.paints(id).get(0);
        assertFalse(repaint.popup);
        assertEquals(List.of(64, 48), List.of(repaint.width, repaint.height));
        assertArrayEquals(new int[] {0, 0, 64, 48}, repaint.rects);
        assertEquals(serial, SimView.paintSerial((int) id), "no new frame was drawn");
        for (int i = 0; i < render.probeOffsets.length; i++) {
            assertEquals(SimView.patternByte(64, viewSerial, render.probeOffsets[i]), repaint.probed[i],
                "byte at " + render.probeOffsets[i]);
        }
        assertEquals(1, SimView.invalidations((int) id, false));
    }
}
