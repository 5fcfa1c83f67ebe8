package com.velmor.brivon.jni;

import java.nio.ByteBuffer;

/**
 * The answer to one resource request, created by {@link ResourceHandler#createRequest(String)}.
 * The library calls {@link #open()}, then the three header getters, then {@link #read(ByteBuffer)}
 * until it ends the body, and {@link #close()} once at the end.
 *
 * <p>Threads: none of these run on the thread that pumps the engine, and one response's calls
 * do not all come on one thread. {@code createRequest}, {@code open} and {@code read} run on the
 * engine's loading threads (one request's reads one after another, not always on the same
 * thread); {@code getContentLength}, {@code getContentType} and {@link #cancel()} run on the
 * engine's IO thread. Several responses are served at once.
 *
 * <p>Cancel and close: the engine cancels every request when it is done with it, finished or
 * not, but Java hears {@link #cancel()} only when the engine gives the request up before
 * {@code read} ended the body (the page went away, the navigation was overtaken or stopped).
 * That {@code cancel} may run while a {@code read} of the same response is still running on
 * another thread: it should make that read return soon, and must be safe to call concurrently
 * with it. {@link #close()} follows exactly once, after every other call has returned
 * (after the running read, if any), whether the request finished, failed or was cancelled. A
 * response whose {@code open} or {@code getHttpStatusCode} threw is dropped without either.
 *
 * <p>The base class answers with an empty body of unknown length. The library looks its methods
 * up once per process on the first response it sees, so every response a client hands out must
 * be this class or a subclass of it.
 */
public class ResourceResponse {
    public ResourceResponse() {
    }

    /** Prepares the response; an exception thrown here makes the request fail with status 500. */
    public void open() {
    }

    public int getHttpStatusCode() {
        return 200;
    }

    /**
     * Body length in bytes, or -1 when unknown. Unknown is the default so that a subclass that
     * only overrides {@link #read(ByteBuffer)} still has its whole body read.
     */
    public long getContentLength() {
        return -1;
    }

    public String getContentType() {
        return "application/octet-stream";
    }

    /**
     * Writes the next bytes of the body into {@code buffer}, starting at index 0, and returns
     * how many were written:
     * <ul>
     * <li>1 up to the buffer's capacity: those bytes reach the page, and {@code read} is called
     * again;</li>
     * <li>0, or -1 (Java's usual end of stream): the body ends there and the load succeeds;</li>
     * <li>any other negative value: the load fails with that value as the engine's error code
     * (-2 is the engine's generic failure), and nothing more is read;</li>
     * <li>more than the buffer's capacity: the load fails with -2 (the library never passes on
     * bytes beyond the buffer); a {@code put} past the capacity throws, which fails it too.</li>
     * </ul>
     * An exception thrown here fails the load with -2. The buffer is the engine's own memory,
     * its capacity the engine's chunk size, and it is valid only during this call: never keep it.
     */
    public int read(ByteBuffer buffer) {
        return 0;
    }

    /**
     * The engine gave the request up before the body ended; {@link #close()} still follows. Runs
     * on the engine's IO thread, possibly while {@link #read(ByteBuffer)} runs on another.
     */
    public void cancel() {
    }

    /**
     * The request is finished, failed or abandoned; release whatever the response holds. Called
     * exactly once, after every other call on this response has returned.
     */
    public void close() {
    }
}
