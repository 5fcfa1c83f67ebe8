package com.velmor.brivon.bridge;

/** Creating and closing browsers through the legacy build, which shares this code. */
class LegacyBrowserLifecycleTest extends BrowserLifecycleTest {
    @Override
    protected String library() {
        return System.getProperty("brivon.legacy.probe.library");
    }
}
