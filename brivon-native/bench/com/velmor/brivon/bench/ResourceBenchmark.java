package com.velmor.brivon.bench;

import com.velmor.brivon.jni.CefLib;
import com.velmor.brivon.jni.CefSettings;
import com.velmor.brivon.jni.ResourceResponse;
import com.velmor.brivon.sim.SimDriver;
import com.velmor.brivon.sim.SimResources;
import com.velmor.brivon.sim.SimView;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.nio.ByteBuffer;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * How fast a body that Java serves through read(ByteBuffer) reaches the engine, beside memcpy
 * of the same body and the cost of attaching a thread, and what a small request costs with
 * engine threads attached once (and what it would cost attaching per call). A second block
 * gives the bridge's own share: the time the engine spends inside the handler's calls less what
 * the Java response spends in its own methods, per request and per 32 KiB read, beside a 32 KiB
 * memcpy and a plain up-call.
 */
public final class ResourceBenchmark {
    private static final int MIB = 1 << 20;
    private static final int RUNS = 5;
    private static final int SMALL_REQUESTS = 2000;
    /** Java calls of a one-chunk request: createRequest, open, status, length, type, 2 reads, close. */
    private static final int CALLS_PER_SMALL_REQUEST = 8;

    private ResourceBenchmark() {
    }

    private static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();
    /**
     * CPU time the loading threads spent from the first read of the last body to its end: the
     * machines these run on are shared, so wall time says more about the neighbours than about
     * the bridge. Measured per body; the engine posts each read on its own, so one body's reads
     * are spread over several loading threads, and each one's time from its first read of the
     * body on is counted.
     */
    private static volatile long lastLoaderCpuNanos;

    /** Serves `body` chunk by chunk into the engine's buffer. */
    static final class Body extends ResourceResponse {
        private final byte[] body;
        private int offset;
        // Each loading thread's CPU time at its first read of this body, by thread id.
        private final Map<Long, Long> cpuAtFirstRead = new ConcurrentHashMap<>();

        Body(byte[] body) {
            this.body = body;
        }

        @Override
        public long getContentLength() {
            return body.length;
        }

        @Override
        public int read(ByteBuffer buffer) {
            cpuAtFirstRead.computeIfAbsent(Thread.currentThread().getId(),
                    id -> THREADS.getCurrentThreadCpuTime());
            int count = Math.min(buffer.capacity(), body.length - offset);
            if (count == 0) {
                long spent = 0;
                for (Map.Entry<Long, Long> first : cpuAtFirstRead.entrySet()) {
                    long now = THREADS.getThreadCpuTime(first.getKey());
                    if (now >= 0) {
                        spent += now - first.getValue();
                    }
                }
                lastLoaderCpuNanos = spent;
            }
            buffer.put(body, offset, count);
            offset += count;
            return count;
        }
    }

    /** Rounds of the bridge's-share block; each figure is the best round's. */
    private static final int SHARE_ROUNDS = 15;
    private static final int SHARE_SMALL_REQUESTS = 200;
    private static final int UPCALLS = 100_000;

    /**
     * Serves its body with one bulk put per read and sums the time spent in its own methods
     * (and, through {@link #SHARE_HANDLER}, in the createRequest that made it). Each method runs
     * on one engine thread at a time, handed over in order, so plain fields suffice.
     */
    static final class TimedBody extends ResourceResponse {
        private final byte[] body;
        private int offset;
        long javaNanos;
        long deliveringReadNanos;

        TimedBody(byte[] body) {
            this.body = body;
        }

        @Override
        public void open() {
            long start = System.nanoTime();
            javaNanos += System.nanoTime() - start;
        }

        @Override
        public int getHttpStatusCode() {
            long start = System.nanoTime();
            int status = 200;
            javaNanos += System.nanoTime() - start;
            return status;
        }

        @Override
        public long getContentLength() {
            long start = System.nanoTime();
            long length = body.length;
            javaNanos += System.nanoTime() - start;
            return length;
        }

        @Override
        public String getContentType() {
            long start = System.nanoTime();
            String type = "application/octet-stream";
            javaNanos += System.nanoTime() - start;
            return type;
        }

        @Override
        public int read(ByteBuffer buffer) {
            long start = System.nanoTime();
            int count = Math.min(buffer.capacity(), body.length - offset);
            buffer.put(body, offset, count);
            offset += count;
            long spent = System.nanoTime() - start;
            javaNanos += spent;
            if (count > 0) {
                deliveringReadNanos += spent;
            }
            return count;
        }
    }

    /** The request served last through brivon://share/ (read after its load has ended). */
    private static volatile TimedBody lastShared;

    private static TimedBody share(String url, byte[] oneMib, byte[] small) {
        long start = System.nanoTime();
        TimedBody response = new TimedBody(url.endsWith("/1") ? oneMib : small);
        response.javaNanos += System.nanoTime() - start;
        lastShared = response;
        return response;
    }

    private static SimResources.Received loadShared(String url) {
        SimResources.Received got = SimResources.await(SimResources.load(0, url, SimResources.MAIN_FRAME), 120_000);
        if (got == null || got.error != 0) {
            throw new IllegalStateException("the load of " + url + " failed: " + got);
        }
        return got;
    }

    private static long median(long[] values) {
        long[] sorted = values.clone();
        Arrays.sort(sorted);
        return sorted[sorted.length / 2];
    }

    /**
     * The bridge's own share, best round of {@link #SHARE_ROUNDS}: the machine is shared, and a
     * neighbour's work only ever adds time. A request is timed call by call on the engine's IO
     * and loading threads, where a neighbour's work (or the other engine threads on a small
     * machine) lands inside a call now and then and adds tens of microseconds to that request:
     * a round's figure is its median request, not its mean.
     */
    private static void printBridgeShare() {
        for (int i = 0; i < 300; i++) {
            loadShared("brivon://share/small");
            loadShared("brivon://share/1");
        }
        // Per 32 KiB read: the Reads of a 1 MiB body that delivered bytes.
        double readHandler = 0;
        double readJava = 0;
        double readBridge = Double.MAX_VALUE;
        // Per 1-byte request: every call from Create to the last Read.
        double requestHandler = 0;
        double requestJava = 0;
        double requestBridge = Double.MAX_VALUE;
        double requestBridgeMean = 0;
        double upcall = Double.MAX_VALUE;
        Runnable empty = () -> { };
        for (int round = 0; round < SHARE_ROUNDS; round++) {
            SimResources.Received got = loadShared("brivon://share/1");
            TimedBody served = lastShared;
            double handler = got.deliveringReadNanos / (double) got.deliveringReads;
            double java = served.deliveringReadNanos / (double) got.deliveringReads;
            if (handler - java < readBridge) {
                readHandler = handler;
                readJava = java;
                readBridge = handler - java;
            }
            long[] handlers = new long[SHARE_SMALL_REQUESTS];
            long[] javas = new long[SHARE_SMALL_REQUESTS];
            long[] bridges = new long[SHARE_SMALL_REQUESTS];
            long bridgeSum = 0;
            for (int i = 0; i < SHARE_SMALL_REQUESTS; i++) {
                handlers[i] = loadShared("brivon://share/small").handlerNanos;
                javas[i] = lastShared.javaNanos;
                bridges[i] = handlers[i] - javas[i];
                bridgeSum += bridges[i];
            }
            double bridge = median(bridges);
            if (bridge < requestBridge) {
                requestHandler = median(handlers);
                requestJava = median(javas);
                requestBridge = bridge;
                requestBridgeMean = bridgeSum / (double) SHARE_SMALL_REQUESTS;
            }
            upcall = Math.min(upcall, SimView.timePlainUpcalls(empty, UPCALLS) / (double) UPCALLS);
        }
        double memcpy = SimResources.memcpyNanos(SimResources.READ_CHUNK_BYTES, 10_000);
        System.out.printf("%nThe bridge's own share (best of %d rounds; handler = time inside the handler's calls,%n"
                + "Java = time in the response's own methods and createRequest, bridge = handler - Java;%n"
                + "a request's figures are the round's medians)%n",
                SHARE_ROUNDS);
        System.out.printf("%-34s %10s %10s %10s %10s %10s%n", "measure", "handler us", "Java us", "bridge us",
                "floor us", "goal us");
        System.out.printf("%-34s %10.2f %10.2f %10.2f %10.2f %10.2f%n", "32 KiB read (floor: memcpy)",
                readHandler / 1e3, readJava / 1e3, readBridge / 1e3, memcpy / 1e3, (memcpy + 1000) / 1e3);
        System.out.printf("%-34s %10.2f %10.2f %10.2f %10s %10.2f%n", "1-byte request, Create..last Read",
                requestHandler / 1e3, requestJava / 1e3, requestBridge / 1e3, "", 10.0);
        System.out.printf("%-34s %10s %10s %10.2f%n", "  (that round's mean request)", "", "",
                requestBridgeMean / 1e3);
        System.out.printf("%-34s %10s %10s %10s %10.3f%n", "plain JNI up-call", "", "", "", upcall / 1e3);
        System.out.printf("%-34s %10s %10s %10.1f%n", "request's bridge share in up-calls", "", "",
                requestBridge / upcall);
        Figures.print("bridge's own share of a 32 KiB read", readBridge / 1e3, "us", "32 KiB memcpy",
                memcpy / 1e3);
        Figures.print("bridge's own share of a request", requestBridge / 1e3, "us", "plain up-call",
                upcall / 1e3);
    }

    private static double loadNanos(String url) {
        long start = System.nanoTime();
        SimResources.Received got = SimResources.await(SimResources.load(0, url, SimResources.MAIN_FRAME), 120_000);
        long spent = System.nanoTime() - start;
        if (got == null || got.error != 0) {
            throw new IllegalStateException("the load of " + url + " failed: " + got);
        }
        return spent;
    }

    public static void main(String[] args) {
        CefLib.load(System.getProperty("brivon.library"));
        SimDriver.load(System.getProperty("cefsim.driver.library"));
        CefSettings settings = new CefSettings();
        settings.cachePath = System.getProperty("java.io.tmpdir");
        settings.browserSubProcessPath = System.getProperty("brivon.sub.program", "");
        CefLib.init(settings);
        while (!SimDriver.contextInitialized()) {
            CefLib.doMessageLoopWork();
        }
        byte[] small = {42};
        byte[] oneMib = new byte[MIB];
        byte[] big = new byte[64 * MIB];
        CefLib.setResourceHandler(url -> url.startsWith("brivon://share/") ? share(url, oneMib, small)
                : new Body(url.endsWith("/64") ? big : url.endsWith("/1") ? oneMib : small));

        double attachNanos = SimResources.attachDetachNanos(2000);
        System.out.printf("%-46s %14s%n", "measure", "result");
        for (int mib : new int[] {1, 64}) {
            loadNanos("brivon://bench/" + mib);
            double best = Double.MAX_VALUE;
            double bestCpu = Double.MAX_VALUE;
            for (int run = 0; run < RUNS; run++) {
                best = Math.min(best, loadNanos("brivon://bench/" + mib));
                bestCpu = Math.min(bestCpu, lastLoaderCpuNanos);
            }
            double memcpy = SimResources.memcpyNanos(mib * MIB, RUNS);
            int chunks = mib * MIB / SimResources.READ_CHUNK_BYTES;
            System.out.printf("%-46s %9.0f MiB/s%n", mib + " MiB via read(ByteBuffer), wall time", mib / (best / 1e9));
            System.out.printf("%-46s %9.0f MiB/s%n", mib + " MiB via read(ByteBuffer), loader CPU time",
                    mib / (bestCpu / 1e9));
            System.out.printf("%-46s %9.0f MiB/s%n", mib + " MiB memcpy in engine chunks", mib / (memcpy / 1e9));
            System.out.printf("%-46s %9.0f MiB/s%n", mib + " MiB attaching per call (derived, " + chunks + " reads)",
                    mib / ((best + (chunks + 6) * attachNanos) / 1e9));
            Figures.print(mib + " MiB body, loader CPU time", bestCpu / 1e3, "us",
                "memcpy in engine chunks", memcpy / 1e3);
        }
        for (int i = 0; i < 200; i++) {
            loadNanos("brivon://bench/small");
        }
        long start = System.nanoTime();
        for (int i = 0; i < SMALL_REQUESTS; i++) {
            loadNanos("brivon://bench/small");
        }
        double perRequest = (System.nanoTime() - start) / (double) SMALL_REQUESTS;
        System.out.printf("%-46s %11.1f us%n", "one AttachCurrentThread + DetachCurrentThread", attachNanos / 1e3);
        System.out.printf("%-46s %11.1f us%n", "1-byte request, attached once (measured)", perRequest / 1e3);
        System.out.printf("%-46s %11.1f us%n", "1-byte request, attaching per call (derived)",
                (perRequest + (CALLS_PER_SMALL_REQUEST - 1) * attachNanos) / 1e3);
        Runnable empty = () -> { };
        SimView.timePlainUpcalls(empty, 100_000);
        double upcallNanos = SimView.timePlainUpcalls(empty, 100_000) / 1e5;
        Figures.print("1-byte request, attached once", perRequest / 1e3, "us",
            CALLS_PER_SMALL_REQUEST + " plain up-calls", CALLS_PER_SMALL_REQUEST * upcallNanos / 1e3);
        printBridgeShare();
        CefLib.setResourceHandler(null);
        CefLib.shutdown();
    }
}
