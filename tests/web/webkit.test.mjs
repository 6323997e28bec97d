// The page against the headless runner in webkit.
import { agreement_tests } from './agreement.mjs';

agreement_tests('webkit');
