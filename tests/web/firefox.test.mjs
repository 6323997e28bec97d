// The page against the headless runner in firefox.
import { agreement_tests } from './agreement.mjs';

agreement_tests('firefox');
