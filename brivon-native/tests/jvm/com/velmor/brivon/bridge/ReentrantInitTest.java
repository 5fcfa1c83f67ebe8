package com.velmor.brivon.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.jni.CefSettings;
import com.velmor.brivon.sim.SimDriver;
import com.velmor.brivon.testing.Engine;
import java.util.Collections;
import java.util.HashMap;
import java.util.Map;
import java.util.Set;
import org.junit.jupiter.api.DisplayName;
import org.junit.jupiter.api.Test;

/**
 * The engine calls back while init runs: the bridge reads Java's commandLines map from inside
 * CefInitialize, so the map's own code runs there and may call the library.
 */
class ReentrantInitTest {
    /** A map whose reading calls init, doMessageLoopWork and shutdown, as careless code might. */
    static final class CallingMap extends HashMap<String, String> {
        private static final long serialVersionUID = 1L;
        int reads;
        boolean contextReadyDuringRead;

        @Override
        public Set<Map.Entry<String, String>> entrySet() {
            reads++;
            contextReadyDuringRead = SimDriver.contextInitialized();
            CefLib.init(Engine.settings());
            CefLib.doMessageLoopWork();
            CefLib.shutdown();
            return Collections.emptySet();
        }
    }

    @Test
    @DisplayName("init, pump and shutdown called from inside init wait for it: the engine starts once and works")
    void callsFromInsideInit() {
        Engine.load(false);
        CallingMap map = new CallingMap();
        CefSettings settings = Engine.settings();
        settings.commandLines = map;
        CefLib.init(settings);

        assertEquals(1, map.reads, "the nested init read no map of its own");
        assertFalse(map.contextReadyDuringRead);
        assertEquals(1, SimDriver.initializeCalls(), "one start of the engine");
        assertFalse(SimDriver.isShutDown(), "the nested shutdown did not stop it");
        assertTrue(SimDriver.contextInitialized());
        long id = CefLib.createBrowser();
        assertTrue(id > 0, "browsers can be created");
        CefLib.doMessageLoopWork();
        Engine.close(id);
        CefLib.shutdown();
        assertTrue(SimDriver.isShutDown());
        assertEquals(0, SimDriver.contractViolations());
    }
}
