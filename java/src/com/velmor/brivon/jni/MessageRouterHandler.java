package com.velmor.brivon.jni;

/**
 * Page queries made with {@code window.javaQuery}, registered with
 * {@link CefLib#setMessageRouterHandler}. Called on the pumping thread.
 */
public interface MessageRouterHandler {
    /**
     * A page asks something. Answer once, from inside this call or later and from any thread, with
     * {@link CefLib#javaQuerySuccess} or {@link CefLib#javaQueryFailure}. The answer reaches the page
     * only after this call has returned, in a later turn of the message loop (two turns when given
     * off the pumping thread).
     *
     * @param queryId unique in the process; not the number the page got back from its call
     */
    void onQuery(long browserId, long frameId, long queryId, String request);

    /**
     * The query will not be answered to the page any more: its main frame navigated, its frame's
     * document went, the page cancelled it, its browser closed or its renderer ended. It can come for
     * a query already answered whose answer had not reached the page yet; an answer after it does
     * nothing.
     */
    void onQueryCanceled(long browserId, long frameId, long queryId);
}
